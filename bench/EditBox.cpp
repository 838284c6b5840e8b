// The edit box with texts of 1 kB to 10 MB: what a key, a move, a selection step, a paste and
// a blink's repaint cost, each handled and painted; its heap against the text's size, and
// what is left once it is emptied. The toolkit's line edit holding the whole text is the floor,
// up to 100 kB: beyond that it takes seconds a key.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <limits>
#include <memory>
#include <type_traits>

#include "EditWidget.h"
#include "Measure.h"

namespace {

using vcl::detail::EditWidget;

// Mixed scripts and emoji, as the edit box's tests use, in UTF-8 bytes.
QString TextOfBytes(std::int64_t bytes) {
    const QByteArray unit = QByteArray(
        "Universidade \xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9 \xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA 2024 "
        "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xA4\xA7\xE5\xAD\xA6 Cafe\xCC\x81 "
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xA7\xF0\x9F\x87\xB7 ");
    QByteArray utf8;
    utf8.reserve(bytes + unit.size());
    while (utf8.size() < bytes) utf8 += unit;
    return QString::fromUtf8(utf8);
}

template <class Box>
std::unique_ptr<Box> Shown(const QString& text) {
    auto box = std::make_unique<Box>();
    box->setMaxLength(std::numeric_limits<int>::max());
    box->resize(300, 24);
    box->show();
    if constexpr (std::is_same_v<Box, EditWidget>) {
        box->SetText(text);
    } else {
        box->setText(text);
    }
    return box;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// The box painted as the window system would have it painted, at once.
void Paint(QWidget* w) {
    static QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    w->render(&image);
}

// Times each step, handled and painted at once, and keeps the slowest as a counter: each key
// must be within a frame, not only on average.
template <class Step>
void Steps(benchmark::State& state, QWidget* w, Step step) {
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        Paint(w);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        slowest = std::max(slowest, s);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
}

template <class Box>
void Place(Box& box, qsizetype at) {
    if constexpr (std::is_same_v<Box, EditWidget>) {
        box.Select(at, at);
    } else {
        box.setCursorPosition(static_cast<int>(at));
    }
}

// A character typed in the middle, then taken back out with Backspace, each a key.
template <class Box>
void TypeInTheMiddle(benchmark::State& state) {
    const QString text = TextOfBytes(state.range(0));
    auto box = Shown<Box>(text);
    Place(*box, text.size() / 2);
    bool typed = false;
    Steps(state, box.get(), [&] {
        if (typed) {
            Key(box.get(), Qt::Key_Backspace);
        } else {
            Key(box.get(), 0, Qt::NoModifier, QStringLiteral("x"));
        }
        typed = !typed;
    });
}

// The cursor walks right from the middle, crossing window edges on the way.
template <class Box>
void MoveRight(benchmark::State& state) {
    const QString text = TextOfBytes(state.range(0));
    auto box = Shown<Box>(text);
    Place(*box, text.size() / 2);
    Steps(state, box.get(), [&] { Key(box.get(), Qt::Key_Right); });
}

// Shift+Right from the middle: the selection grows a character a key.
template <class Box>
void SelectRight(benchmark::State& state) {
    const QString text = TextOfBytes(state.range(0));
    auto box = Shown<Box>(text);
    Place(*box, text.size() / 2);
    Steps(state, box.get(), [&] { Key(box.get(), Qt::Key_Right, Qt::ShiftModifier); });
}

// What each blink of the cursor costs: the box painted again, nothing else.
template <class Box>
void Blink(benchmark::State& state) {
    const QString text = TextOfBytes(state.range(0));
    auto box = Shown<Box>(text);
    Place(*box, text.size() / 2);
    Steps(state, box.get(), [] {});
}

// Resident memory of the process, in bytes.
double Resident() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The whole text pasted into the empty box with Ctrl+V, handled and painted. Then, with the
// clipboard emptied, what the box holds: its heap (the text, and the paste's record for undo)
// and the process's resident memory against the text's bytes in UTF-8; and what stays once a
// person empties it with Ctrl+A, Delete (the text, kept for Ctrl+Z, as the toolkit keeps it).
// The program's own emptying, which drops the undo history, ends each round.
void PasteAndEmpty(benchmark::State& state) {
    const QString text = TextOfBytes(state.range(0));
    const double bytes = static_cast<double>(text.toUtf8().size());
    auto box = Shown<EditWidget>(QString());
    malloc_trim(0);
    const double heapAtStart = static_cast<double>(bench::HeapInUse());
    const double residentAtStart = Resident();
    double held = 0, resident = 0, left = 0, residentLeft = 0, slowest = 0;
    for (auto _ : state) {
        // A copy of its own, as the window system's clipboard hands over: nothing shared.
        QApplication::clipboard()->setText(QString(text.constData(), text.size()));
        malloc_trim(0);
        const double heapBefore = static_cast<double>(bench::HeapInUse());
        const auto start = std::chrono::steady_clock::now();
        Key(box.get(), Qt::Key_V, Qt::ControlModifier);
        Paint(box.get());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        slowest = std::max(slowest, s);
        QApplication::clipboard()->setText(QStringLiteral("x"));  // gives up its copy
        malloc_trim(0);
        const double heapFull = static_cast<double>(bench::HeapInUse());
        resident = Resident() - residentAtStart;
        held = heapFull - heapBefore;
        Key(box.get(), Qt::Key_A, Qt::ControlModifier);
        Key(box.get(), Qt::Key_Delete);
        malloc_trim(0);
        left = static_cast<double>(bench::HeapInUse()) - heapAtStart;
        residentLeft = Resident() - residentAtStart;
        box->Clear();
        malloc_trim(0);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["heap_per_byte"] = held / bytes;
    state.counters["rss_per_byte"] = resident / bytes;
    state.counters["heap_left_kB"] = left / 1024;
    state.counters["rss_left_kB"] = residentLeft / 1024;
}

void Sizes(benchmark::internal::Benchmark* b, std::int64_t largest) {
    for (std::int64_t n : {1 << 10, 10 << 10, 100 << 10, 1 << 20, 10 << 20}) {
        if (n <= largest) b->Arg(n);
    }
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
void All(benchmark::internal::Benchmark* b) { Sizes(b, 10 * 1024 * 1024); }
void Floor(benchmark::internal::Benchmark* b) { Sizes(b, 100 * 1024); }

BENCHMARK(TypeInTheMiddle<EditWidget>)->Name("edit/type/ours")->Apply(All);
BENCHMARK(MoveRight<EditWidget>)->Name("edit/move/ours")->Apply(All);
BENCHMARK(SelectRight<EditWidget>)->Name("edit/select/ours")->Apply(All);
BENCHMARK(Blink<EditWidget>)->Name("edit/blink/ours")->Apply(All);
BENCHMARK(PasteAndEmpty)->Name("edit/paste/ours")->Apply(All)->Iterations(3);
BENCHMARK(TypeInTheMiddle<QLineEdit>)->Name("edit/type/qt")->Apply(Floor);
BENCHMARK(MoveRight<QLineEdit>)->Name("edit/move/qt")->Apply(Floor);
BENCHMARK(SelectRight<QLineEdit>)->Name("edit/select/qt")->Apply(Floor);
BENCHMARK(Blink<QLineEdit>)->Name("edit/blink/qt")->Apply(Floor);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
