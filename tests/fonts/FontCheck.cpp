// font-check: reads a screenshot of a window's client area beside the window's description
// and says, from the pixels, whether every control is where the description puts it and
// whether any text's ink is cut by its control's edge.
//
//   font-check IMAGE FORM SCALE [--list CONTROL ENTRY...] [--edit CONTROL TEXT]
//
// It runs under the same fonts as the program (FONTCONFIG_FILE), and draws each text the
// program shows, unclipped, with the window's font at the same scale: the ink a control shows
// must reach as far as that. Prints each fault found and ends with 1 if there is any.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Description.h"
#include "vcl/Exception.h"

namespace {

struct Control {
    std::string name, cls, caption;
    QRect designed;  // logical pixels
};

struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    void Add(int x, int y) {
        if (Empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

int failures = 0;

void Fault(const std::string& what) {
    std::fprintf(stderr, "font-check: %s\n", what.c_str());
    ++failures;
}

std::string Str(const Ink& ink) {
    if (ink.Empty()) return "no ink";
    return std::to_string(ink.Width()) + "x" + std::to_string(ink.Height()) + " at " + std::to_string(ink.left) + "," +
           std::to_string(ink.top);
}

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Ink is what differs plainly from the background. The reference is held to a slightly
// stricter threshold, so that a pixel at the edge of a glyph cannot count there alone.
constexpr int kInk = 48;
constexpr int kReferenceInk = 72;

class Checker {
public:
    Checker(const QImage& image, double scale, const QFont& font) : image_(image), scale_(scale), font_(font) {}

    // The device pixels a logical coordinate falls on.
    int Dev(double logical) const { return static_cast<int>(std::lround(logical * scale_)); }

    QRgb Form() const { return image_.pixel(0, image_.height() - 1); }

    // The ink within the device rectangle, against the colour of each pixel row at column bgX.
    Ink Observed(const QRect& area, std::optional<int> bgX = std::nullopt) const {
        Ink ink;
        const QRect r = area.intersected(image_.rect());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb bg = bgX ? image_.pixel(*bgX, y) : Form();
            for (int x = r.left(); x <= r.right(); ++x) {
                if (Distance(image_.pixel(x, y), bg) > kInk) ink.Add(x, y);
            }
        }
        return ink;
    }

    // The ink of text drawn whole, in the window's font at the window's scale, as
    // QPainter::drawText(rect, flags, text) draws it at logical rect.
    Ink Reference(const QString& text, const QRectF& rect, int flags) const {
        QImage ref(image_.width() + Dev(400), image_.height() + Dev(200), QImage::Format_RGB32);
        ref.fill(Qt::white);
        ref.setDevicePixelRatio(scale_);
        {
            QPainter p(&ref);
            p.setFont(font_);
            p.setPen(Qt::black);
            p.drawText(rect, flags | Qt::TextDontClip, text);
        }
        Ink ink;
        for (int y = 0; y < ref.height(); ++y) {
            for (int x = 0; x < ref.width(); ++x) {
                if (Distance(ref.pixel(x, y), qRgb(255, 255, 255)) > kReferenceInk) ink.Add(x, y);
            }
        }
        return ink;
    }

    // A framed control (a button, an edit box, a list box) has its frame on the edges the
    // description gives it, to within a pixel, and nothing of it a pixel further out.
    void Frame(const Control& c) {
        const QRect d = c.designed;
        struct Side {
            const char* name;
            int at;    // the device pixel of the edge
            int out;   // the step outwards
            bool horizontal;
        };
        const Side sides[] = {{"left", Dev(d.left()), -1, false},
                              {"right", Dev(d.left() + d.width()) - 1, 1, false},
                              {"top", Dev(d.top()), -1, true},
                              {"bottom", Dev(d.top() + d.height()) - 1, 1, true}};
        // Along the middle of each side, most pixels on the edge (to within a pixel) differ
        // from the window; and a pixel further out, most pixels look like neither the edge nor
        // the inside next to it. Text just outside the control, a label's say, is neither.
        for (const Side& s : sides) {
            const int from = s.horizontal ? Dev(d.left() + d.width() * 0.2) : Dev(d.top() + d.height() * 0.2);
            const int to = s.horizontal ? Dev(d.left() + d.width() * 0.8) : Dev(d.top() + d.height() * 0.8);
            auto at = [&](int across, int along) { return s.horizontal ? image_.pixel(along, across) : image_.pixel(across, along); };
            auto most = [&](auto&& test) {
                int count = 0;
                for (int along = from; along <= to; ++along) count += test(along) ? 1 : 0;
                return count * 2 > to - from + 1;
            };
            int edgeAt = -1;
            for (int across = s.at - 1; across <= s.at + 1 && edgeAt < 0; ++across) {
                if (most([&](int along) { return Distance(at(across, along), Form()) > 8; })) edgeAt = across;
            }
            if (edgeAt < 0) {
                Fault(c.name + ": no " + s.name + " edge near device pixel " + std::to_string(s.at));
                continue;
            }
            const int beyond = s.at + 2 * s.out;
            if (most([&](int along) {
                    const QRgb px = at(beyond, along);
                    return Distance(px, Form()) > 8 &&
                           (Distance(px, at(edgeAt, along)) < 24 || Distance(px, at(edgeAt - 2 * s.out, along)) < 24);
                })) {
                Fault(c.name + ": its " + s.name + " edge reaches past device pixel " + std::to_string(s.at + s.out));
            }
        }
    }

    // A label draws its caption from its top-left corner: the ink there is the reference's,
    // the whole of it, in the same place.
    void Label(const Control& c, const QRect& room) {
        const Ink want = Reference(QString::fromStdString(c.caption), QRectF(c.designed.topLeft(), QSizeF(4000, 4000)),
                                   Qt::AlignLeft | Qt::AlignTop);
        const Ink got = Observed(room);
        if (want.Empty()) return;
        if (got.Empty() || got.left > want.left || got.top > want.top || got.right < want.right ||
            got.bottom < want.bottom) {
            Fault(c.name + ": the caption's ink is cut: " + Str(got) + " shown of " + Str(want));
        } else if (got.left < want.left - 1 || got.top < want.top - 1 || got.right > want.right + 1 ||
                   got.bottom > want.bottom + 1) {
            Fault(c.name + ": ink out of place: " + Str(got) + " where the caption is " + Str(want));
        }
    }

    // A button's caption and an edit box's text show whole inside the control: their ink is as
    // wide and as high as the reference's.
    void Inside(const Control& c, const std::string& text) {
        if (text.empty()) return;
        // Inside the frame, against the colour of the control's face at the left of each row.
        const int frame = Dev(1) + 1;
        const QRect d(Dev(c.designed.left()), Dev(c.designed.top()), Dev(c.designed.right() + 1) - Dev(c.designed.left()),
                      Dev(c.designed.bottom() + 1) - Dev(c.designed.top()));
        const QRect inner = d.adjusted(frame, frame, -frame, -frame);
        const Ink got = Observed(inner, inner.left());
        const Ink want = Reference(QString::fromStdString(text), QRectF(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop);
        // A pixel of leeway across: the glyphs' horizontal positions are not whole pixels.
        if (got.Empty() || got.Width() < want.Width() - 1 || got.Height() < want.Height()) {
            Fault(c.name + ": the text's ink is cut: " + Str(got) + " shown of " + Str(want));
        }
    }

    // A list box's rows, from its top: each entry's ink is a band of its own, as high as the
    // reference's, and the bands lie within the list's inside.
    void List(const Control& c, const std::vector<std::string>& entries) {
        const int frame = static_cast<int>(std::ceil(scale_));
        const QRect inner(Dev(c.designed.left()) + frame, Dev(c.designed.top()) + frame,
                          Dev(c.designed.right() + 1) - Dev(c.designed.left()) - 2 * frame,
                          Dev(c.designed.bottom() + 1) - Dev(c.designed.top()) - 2 * frame);
        // The background of each row of pixels at the list's right end, where no text reaches.
        const int bgX = inner.right() - 1;
        std::vector<Ink> bands;
        bool inBand = false;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            const Ink row = Observed(QRect(inner.left(), y, inner.width() - 2 * frame, 1), bgX);
            if (row.Empty()) {
                inBand = false;
                continue;
            }
            if (!inBand) bands.emplace_back();
            inBand = true;
            bands.back().Add(row.left, y);
            bands.back().Add(row.right, y);
        }
        std::vector<std::string> shown;
        for (const std::string& e : entries) {
            if (!e.empty()) shown.push_back(e);
        }
        int rowsShown = static_cast<int>(std::min(bands.size(), shown.size()));
        // Entries past the list's end are scrolled to, not cut: a band that the list's bottom
        // edge cuts is left out when more entries follow it.
        if (bands.size() <= shown.size() && rowsShown > 0 && bands[static_cast<std::size_t>(rowsShown - 1)].bottom >= inner.bottom() - 1 &&
            rowsShown < static_cast<int>(shown.size())) {
            --rowsShown;
        }
        // A row too narrow for its entry shows it shortened, with "…" in the row's text width:
        // the row less the style's margin of three pixels a side.
        const QFontMetrics metrics(font_);
        const int textWidth = c.designed.width() - 2 - 2 * 3;
        for (int i = 0; i < rowsShown; ++i) {
            const QString entry = QString::fromStdString(shown[static_cast<std::size_t>(i)]);
            const Ink want = Reference(metrics.elidedText(entry, Qt::ElideRight, textWidth), QRectF(0, 0, 4000, 4000),
                                       Qt::AlignLeft | Qt::AlignTop);
            if (bands[static_cast<std::size_t>(i)].Height() < want.Height()) {
                Fault(c.name + ": entry " + std::to_string(i) + " '" + shown[static_cast<std::size_t>(i)] +
                      "' is cut: ink " + std::to_string(bands[static_cast<std::size_t>(i)].Height()) +
                      " pixels high of " + std::to_string(want.Height()));
            }
        }
        if (bands.size() > shown.size()) {
            Fault(c.name + ": " + std::to_string(bands.size()) + " bands of ink for " + std::to_string(shown.size()) +
                  " entries: an entry's ink is split across rows");
        }
        if (shown.size() > 0 && bands.empty()) Fault(c.name + ": no entry shows");
    }

private:
    const QImage& image_;
    double scale_;
    QFont font_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: font-check IMAGE FORM SCALE [--list CONTROL ENTRY...] [--edit CONTROL TEXT]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "font-check: cannot read %s\n", argv[1]);
        return 2;
    }
    const double scale = std::atof(argv[3]);
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, std::string> edits;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list" && i + 1 < argc) {
            auto& entries = lists[argv[++i]];
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) entries.push_back(argv[++i]);
        } else if (arg == "--edit" && i + 2 < argc) {
            edits[argv[i + 1]] = argv[i + 2];
            i += 2;
        } else {
            std::fprintf(stderr, "font-check: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    vcl::detail::Object root;
    try {
        root = vcl::detail::ParseDescription(ReadFile(argv[2]), argv[2]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message.c_str());
        return 2;
    }
    auto integer = [](const vcl::detail::Object& o, const char* name, int fallback) {
        for (const auto& p : o.properties) {
            if (p.name == name) return static_cast<int>(p.value.integer);
        }
        return fallback;
    };
    auto text = [](const vcl::detail::Object& o, const char* name) {
        for (const auto& p : o.properties) {
            if (p.name == name) return p.value.text;
        }
        return std::string();
    };
    QFont font(QString::fromStdString(text(root, "Font.Name")));
    font.setPixelSize(-integer(root, "Font.Height", -11));

    std::vector<Control> controls;
    for (const auto& child : root.children) {
        controls.push_back({child.name, child.className, text(child, "Caption"),
                            QRect(integer(child, "Left", 0), integer(child, "Top", 0), integer(child, "Width", 0),
                                  integer(child, "Height", 0))});
    }
    Checker check(image, scale, font);
    for (const Control& c : controls) {
        if (c.cls == "TLabel") {
            // The label's room, up to (not into) the edge: rightwards to the window's edge or the next control beside it,
            // downwards to the next control below it.
            int right = image.width(), bottom = image.height();
            for (const Control& o : controls) {
                if (&o == &c) continue;
                const bool beside = o.designed.top() < c.designed.bottom() + 1 && o.designed.bottom() + 1 > c.designed.top();
                if (beside && o.designed.left() > c.designed.left()) right = std::min(right, check.Dev(o.designed.left()));
                const bool below = o.designed.left() < c.designed.right() + 1 && o.designed.right() + 1 > c.designed.left();
                if (below && o.designed.top() > c.designed.top()) bottom = std::min(bottom, check.Dev(o.designed.top()));
            }
            const int left = check.Dev(c.designed.left()) - 2, top = check.Dev(c.designed.top()) - 2;
            check.Label(c, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
            continue;
        }
        check.Frame(c);
        if (c.cls == "TButton") check.Inside(c, c.caption);
        if (c.cls == "TEdit" && edits.count(c.name)) check.Inside(c, edits[c.name]);
        if (c.cls == "TListBox" && lists.count(c.name)) check.List(c, lists[c.name]);
    }
    return failures ? 1 : 0;
}
