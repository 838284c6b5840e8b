// Tavrina's windows against the same windows written directly in Qt: building each window,
// and the catalogue at scale ("Iniciar" and a pick with many universities added, and the
// memory each added university takes).
#include <QApplication>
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

// Until the window shows what the handler changed: the toolkit tells a view of new rows, lays
// them out and paints them on later passes of the loop, one after the other. One pass alone
// would leave the painting of a late layout out of the figure; a pass with nothing to do costs
// next to nothing.
void UntilShown() {
    for (int pass = 0; pass < 3; ++pass) ProcessEvents();
}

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
        window.show();
        ProcessEvents();
    }
    Principal* catalogue() { return window.pPrincipal; }
    qtfloor::AddWindow* none = nullptr;
    qtfloor::MainWindow window;
};

// "Iniciar" until the list shows the universities, so that what the toolkit does late pays
// inside the figure.
void Iniciar(benchmark::State& state) {
    Tavrina t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.form->btnIniciar->Click();
        UntilShown();
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// The lean floor: the Qt program's own handler, which walks the same catalogue with the same
// two copies of each name and hands the list view's string model the whole list at once.
void IniciarLean(benchmark::State& state) {
    TavrinaQt t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        t.window.btnIniciarClick();
        UntilShown();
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

// The same algorithm in plain C++: the picked name copied out, then the catalogue's list walked
// to the first equal name, each name copied out by the getter and made text again from its
// characters before the comparison. It walks the same catalogue as the handler, set up the same
// way, so that both meet the same heap: the walk's speed depends on where the names lie.
void PickPlain(benchmark::State& state) {
    Tavrina t(static_cast<int>(state.range(0)));
    t.form->btnIniciar->Click();
    ProcessEvents();
    Principal& catalogue = *t.catalogue();
    const std::string picked = catalogue.listaUniversidades.back()->getNome();
    std::vector<std::string> departments;
    for (auto _ : state) {
        departments.clear();
        const std::string selecionada = picked;
        Universidade* found = nullptr;
        for (catalogue.itUniversidade = catalogue.listaUniversidades.begin();
             catalogue.itUniversidade != catalogue.listaUniversidades.end(); ++catalogue.itUniversidade) {
            std::string nome = (*catalogue.itUniversidade)->getNome();
            if (std::string(nome.c_str()) == selecionada) {
                found = *catalogue.itUniversidade;
                break;
            }
        }
        for (Departamento* d : found->departamentos) departments.push_back(d->getNome());
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
}

// What the data structure costs: a bare scan for the same name over contiguous strings, with
// no copy at all. No list walk with copies can come near it.
void PickScan(benchmark::State& state) {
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

// The Qt program's own handler, which compares in the toolkit's text.
void PickQt(benchmark::State& state) {
    TavrinaQt t(static_cast<int>(state.range(0)));
    t.window.btnIniciarClick();
    ProcessEvents();
    QAbstractItemModel* model = t.window.lstUniver->model();
    t.window.lstUniver->setCurrentIndex(model->index(model->rowCount() - 1, 0));
    for (auto _ : state) t.window.lstUniverClick();
    if (t.window.lstDepart->model()->rowCount() != 0) state.SkipWithError("the last university has no departments");
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 3));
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

void MemoryLean(benchmark::State& state) {
    Memory<TavrinaQt>(state, [](TavrinaQt& t) { t.window.btnIniciarClick(); });
}

const int kScale = 100000;

}  // namespace

BENCHMARK(BuildForm1)->Name("build/Form1/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildForm1Qt)->Name("build/Form1/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildAddWindow)->Name("build/frmAdicionaUniver/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildAddWindowQt)->Name("build/frmAdicionaUniver/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);

#define GROWTH(f, name) BENCHMARK(f)->Name(name)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
GROWTH(Iniciar, "iniciar/ours");
GROWTH(IniciarLean, "iniciar/lean");
GROWTH(Pick, "pick/ours");
GROWTH(PickPlain, "pick/plain");
GROWTH(PickScan, "pick/scan");
GROWTH(PickQt, "pick/qt");

BENCHMARK(MemoryOurs)->Name("memory/ours")->Arg(kScale)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryLean)->Name("memory/lean")->Arg(kScale)->Iterations(1)->Unit(benchmark::kMillisecond);
