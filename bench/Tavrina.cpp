// Tavrina's windows against the same windows written directly in Qt: building each window,
// and the catalogue at scale ("Iniciar" and a pick with many universities added, and the
// memory each added university takes).
#include <QApplication>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "Measure.h"
#include "Principal.h"
#include "TavrinaWindows.h"
#include "UAdicionaUniver.h"
#include "Unit1.h"

namespace {

void ProcessEvents() { QApplication::processEvents(); }

// ---- building the windows ----

void BuildForm1(benchmark::State& state) {
    for (auto _ : state) {
        TForm1* form = nullptr;
        bench::TimeOnly(state, [&] { form = new TForm1(Application); });
        form->Free();  // runs FormDestroy, which deletes the catalogue
    }
}

void BuildForm1Qt(benchmark::State& state) {
    qtfloor::AddWindow* none = nullptr;
    for (auto _ : state) {
        qtfloor::MainWindow* window = nullptr;
        bench::TimeOnly(state, [&] { window = new qtfloor::MainWindow(none); });
        delete window;
    }
}

void BuildAddWindow(benchmark::State& state) {
    for (auto _ : state) {
        TfrmAdicionaUniver* form = nullptr;
        bench::TimeOnly(state, [&] { form = new TfrmAdicionaUniver(Application); });
        form->Free();
    }
}

void BuildAddWindowQt(benchmark::State& state) {
    for (auto _ : state) {
        qtfloor::AddWindow* window = nullptr;
        bench::TimeOnly(state, [&] { window = new qtfloor::AddWindow; });
        delete window;
    }
}

// ---- the catalogue at scale ----

std::string NameOf(int i) { return "Universidade " + std::to_string(1000000 + i); }

void AddUniversities(Principal& catalogue, int count) {
    for (int i = 0; i < count; ++i) catalogue.incluiUniversidade(NameOf(i).c_str());
}

// The window with `added` universities after the sample three, shown.
struct Tavrina {
    explicit Tavrina(int added) : form(new TForm1(Application)) {
        AddUniversities(*form->pPrincipal, added);
        form->Show();
        ProcessEvents();
    }
    ~Tavrina() {
        form->Free();
        ProcessEvents();
    }
    Principal* catalogue() { return form->pPrincipal; }
    TForm1* form;
};

struct TavrinaQt {
    explicit TavrinaQt(int added) : window(none) {
        AddUniversities(*window.pPrincipal, added);
        for (Universidade* u : window.pPrincipal->listaUniversidades) names << QString::fromStdString(u->getNome());
        window.show();
        ProcessEvents();
    }
    Principal* catalogue() { return window.pPrincipal; }
    qtfloor::AddWindow* none = nullptr;
    qtfloor::MainWindow window;
    QStringList names;
};

// "Iniciar" with the events it leaves behind, so that a list shown late pays inside the figure.
void Iniciar(benchmark::State& state) {
    Tavrina t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.form->btnIniciar->Click();
        ProcessEvents();
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// The floor: the same strings, already converted, put into the list widget in one call.
void IniciarQt(benchmark::State& state) {
    TavrinaQt t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.window.lstUniver->clear();
        t.window.lstUniver->addItems(t.names);
        ProcessEvents();
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// A pick of the last university: the walk goes through the whole catalogue.
void Pick(benchmark::State& state) {
    Tavrina t(static_cast<int>(state.range(0)));
    t.form->btnIniciar->Click();
    ProcessEvents();
    TListBox* list = t.form->lstUniver;
    list->SetItemIndex(list->Items->Count() - 1);
    for (auto _ : state) list->Click();
    if (t.form->lstDepart->Items->Count() != 0) state.SkipWithError("the last university has no departments");
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// The floor: a plain linear scan for the same name over the same strings.
void PickQt(benchmark::State& state) {
    std::vector<std::string> names{"ZORVA", "Princeton", "Cambridge"};
    for (int i = 0; i < state.range(0); ++i) names.push_back(NameOf(i));
    const std::string wanted = names.back();
    for (auto _ : state) {
        std::size_t found = names.size();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == wanted) {
                found = i;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// Where a pick's time goes: the same walk over the catalogue, without any window, first with
// the name copies alone and then turning each copy into the library's text as the handler does.
void PickModelWalk(benchmark::State& state) {
    Principal catalogue;
    AddUniversities(catalogue, static_cast<int>(state.range(0)));
    const std::string wanted = catalogue.listaUniversidades.back()->getNome();
    for (auto _ : state) {
        Universidade* found = nullptr;
        for (catalogue.itUniversidade = catalogue.listaUniversidades.begin();
             catalogue.itUniversidade != catalogue.listaUniversidades.end(); ++catalogue.itUniversidade) {
            if ((*catalogue.itUniversidade)->getNome() == wanted) {
                found = *catalogue.itUniversidade;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

void PickModelWalkText(benchmark::State& state) {
    Principal catalogue;
    AddUniversities(catalogue, static_cast<int>(state.range(0)));
    const AnsiString wanted = catalogue.listaUniversidades.back()->getNome().c_str();
    for (auto _ : state) {
        Universidade* found = nullptr;
        for (catalogue.itUniversidade = catalogue.listaUniversidades.begin();
             catalogue.itUniversidade != catalogue.listaUniversidades.end(); ++catalogue.itUniversidade) {
            std::string nome = (*catalogue.itUniversidade)->getNome();
            if (AnsiString(nome.c_str()) == wanted) {
                found = *catalogue.itUniversidade;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

// Heap bytes per added university: in the catalogue, and as an entry of the shown list.
template <class Window, class List>
void Memory(benchmark::State& state, List list) {
    const int added = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Window w(0);
        const std::size_t empty = bench::HeapInUse();
        AddUniversities(*w.catalogue(), added);
        const std::size_t catalogue = bench::HeapInUse();
        list(w);
        ProcessEvents();
        const std::size_t listed = bench::HeapInUse();
        state.counters["catalogue_bytes"] = double(catalogue - empty) / added;
        state.counters["list_bytes"] = double(listed - catalogue) / added;
        state.counters["bytes"] = double(listed - empty) / added;
    }
}

void MemoryOurs(benchmark::State& state) {
    Memory<Tavrina>(state, [](Tavrina& t) { t.form->btnIniciar->Click(); });
}

void MemoryQt(benchmark::State& state) {
    // The strings are made for the call and dropped after it: the list keeps its own.
    Memory<TavrinaQt>(state, [](TavrinaQt& t) {
        QStringList names;
        for (Universidade* u : t.window.pPrincipal->listaUniversidades) names << QString::fromStdString(u->getNome());
        t.window.lstUniver->addItems(names);
    });
}

const int kScale = 100000;

}  // namespace

BENCHMARK(BuildForm1)->Name("build/Form1/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildForm1Qt)->Name("build/Form1/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildAddWindow)->Name("build/frmAdicionaUniver/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildAddWindowQt)->Name("build/frmAdicionaUniver/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);

BENCHMARK(Iniciar)->Name("iniciar/ours")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(IniciarQt)->Name("iniciar/qt")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Pick)->Name("pick/ours")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(PickQt)->Name("pick/qt")->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

BENCHMARK(PickModelWalk)->Name("pick-part/model walk")->Arg(kScale)->Unit(benchmark::kMillisecond);
BENCHMARK(PickModelWalkText)->Name("pick-part/model walk and text")->Arg(kScale)->Unit(benchmark::kMillisecond);

BENCHMARK(MemoryOurs)->Name("memory/ours")->Arg(kScale)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryQt)->Name("memory/qt")->Arg(kScale)->Iterations(1)->Unit(benchmark::kMillisecond);
