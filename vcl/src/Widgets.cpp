#include <QAbstractListModel>
#include <QAccessible>
#include <QCloseEvent>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRawFont>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "FormAccess.h"
#include "Widgets.h"

namespace vcl::detail {

QWidget* WidgetOf(const TControl* control) { return control->Peer()->AsWidget(); }

QRectF LaidOutInk(const QString& text, const QFont& font, qreal* height) {
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Wide enough for all the text a line can be handed: only line separators break it.
        line.setLineWidth(1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (height) *height = y;
    // Each glyph's own box: a run's box holds its lines' whole height besides.
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont glyphs = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QRectF box = glyphs.boundingRect(indexes[i]).translated(positions[i]);
            if (!box.isEmpty()) ink = ink.united(box);
        }
    }
    return ink;
}

namespace {
// Runs call once from the event loop, however often it is asked for before then; dropped with
// the context. posted belongs to the context.
template <class Call>
void PostOnce(QObject* context, bool& posted, Call call) {
    if (posted) return;
    posted = true;
    QMetaObject::invokeMethod(context, [&posted, call] {
        posted = false;
        call();
    }, Qt::QueuedConnection);
}
}  // namespace

TControl* ControlOf(const QWidget* widget) {
    const auto* peer = dynamic_cast<const ControlWidget*>(widget);
    return peer ? peer->Control() : nullptr;
}

// ---- the window ----

FormWidget::FormWidget() {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::paintEvent(QPaintEvent*) {
    if (auto* form = static_cast<TForm*>(control_); form && form->OnPaint) {
        Painter painter(this);
        PaintForm(*form, painter);
    }
}

void FormWidget::PaintForm(TForm& form, Painter& painter) {
    CanvasAccess::Begin(*form.Canvas, painter, FormAccess::Color(form));
    std::exception_ptr failure;
    try {
        form.OnPaint(&form);
    } catch (...) {
        failure = std::current_exception();
    }
    CanvasAccess::End(*form.Canvas);
    if (failure) {
        // A box shown from inside the paint would run a loop while the window is half painted
        // and its painter still open: the error is reported from the loop once the paint is over.
        QTimer::singleShot(0, this, [form = &form, failure] {
            Guarded(form, [&failure] { std::rethrow_exception(failure); });
        });
    }
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    auto* form = static_cast<TForm*>(control_);
    if (form && Application && Application->MainForm() == form) Application->Terminate();
}

// ---- the controls' widgets ----


LabelWidget::LabelWidget() {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    // A caption that reads right to left starts at the left too, where the label is placed.
    setAlignment(Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);
}

ButtonWidget::ButtonWidget() {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto* button = static_cast<TButton*>(control_)) Guarded(button, [button] { button->Click(); });
    });
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does, and at once: an animated click would
    // raise OnClick only a moment later.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

namespace {
// Every row the same size: as high as the list's font needs, never less than the item height,
// and as wide as the list, so that a long entry is always shortened with "…" at its end, never
// scrolled, whatever the other entries are. An entry that reads right to left ends at its
// left: it is laid out as a right-to-left paragraph, still from the row's left edge.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(ListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {1, list_->RowHeight()};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideRight;
        if (option->text.isRightToLeft()) {
            option->direction = Qt::RightToLeft;
            option->displayAlignment = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

private:
    ListWidget* list_;
};
}  // namespace

// The entries as the library's text. The view is told of added rows in one batch: rowCount
// answers only the rows it has been told of, which are always a prefix of the entries. A clear
// reaches the view in the same batch, so that a refill is told once; until then its rows show
// blank, as an empty list would.
class ListModel : public QAbstractListModel {
public:
    // Far more than the widest row can show: a thousand characters at least.
    static constexpr std::size_t kShownBytes = 4096;

    explicit ListModel(ListWidget* view) : QAbstractListModel(view), view_(view) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : published_; }
    // Asked for every row on each layout: answered here, without the base class's round of
    // virtual calls to rowCount and columnCount.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override {
        if (row < 0 || row >= published_ || column != 0 || parent.isValid()) return {};
        return createIndex(row, column);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= published_ || cleared_) return {};
        return Shown(entries_[static_cast<std::size_t>(index.row())].Bytes());
    }

    // What a row shows of an entry: only its beginning. Given the whole of a long one, the
    // toolkit lays out every character on each paint: a second a row for an entry of a megabyte.
    static QString Shown(const std::string& bytes) {
        // Cut before a character that the limit would split: a UTF-8 character is at most four
        // bytes, so at most three steps back; bytes that are no text are cut where they fall.
        std::size_t shown = std::min(bytes.size(), kShownBytes);
        for (int back = 0; back < 3 && shown < bytes.size() && (static_cast<unsigned char>(bytes[shown]) & 0xC0) == 0x80; ++back) --shown;
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(shown));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    const AnsiString& Entry(int row) const { return entries_[static_cast<std::size_t>(row)]; }

    void Append(AnsiString text) {
        entries_.push_back(std::move(text));
        PostPublish();
    }

    void Clear() {
        if (!cleared_ && published_ > 0) {
            lastKnown_ = std::move(entries_[static_cast<std::size_t>(published_ - 1)]);
            firstKnown_ = published_ > 1 ? std::move(entries_.front()) : lastKnown_;
            cleared_ = true;
            PostPublish();
        }
        entries_.clear();
    }

    // Tells the view of every change since it last heard.
    void Publish() {
        const int count = Count();
        if (cleared_) {
            // The rows' places and sizes follow from their number and, the rows being of one
            // size, from the one row the view measures, at an end of the list: when none of
            // them changed, the view keeps its layout and only shows the new text. Told of
            // changed data instead, the toolkit's list view would lay every row out again.
            const bool sameLayout = count == published_ && entries_.front() == firstKnown_ &&
                                    entries_.back() == lastKnown_;
            if (!sameLayout) beginResetModel();
            cleared_ = false;
            firstKnown_ = lastKnown_ = AnsiString();
            if (!sameLayout) {
                published_ = count;
                endResetModel();
                return;
            }
            view_->TextChanged(count);
        }
        if (published_ == count) return;
        beginInsertRows(QModelIndex(), published_, count - 1);
        published_ = count;
        endInsertRows();
    }

private:
    void PostPublish() { PostOnce(this, publishPosted_, [this] { Publish(); }); }

    ListWidget* view_;
    std::vector<AnsiString> entries_;
    bool cleared_ = false;  // since the view last heard; its rows' first and last entries then:
    AnsiString firstKnown_;
    AnsiString lastKnown_;
    int published_ = 0;
    bool publishPosted_ = false;
};

ListWidget::ListWidget() : model_(new ListModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new RowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // One reaction to a change made in steps (clearing, then selecting).
        PostOnce(this, outsideChangePosted_, [this] { SelectionChangedOutside(); });
    });
}

void ListWidget::SelectionChangedOutside() {
    const int row = SelectedRow();
    if (row == selected_) return;  // the list's own change, or none left
    selected_ = row;
    if (row >= 0) UserSelects(row);
}

int ListWidget::Count() const { return model_->Count(); }
const AnsiString& ListWidget::Entry(int row) const { return model_->Entry(row); }
void ListWidget::Append(AnsiString text) {
    MeasureInk(text);
    model_->Append(std::move(text));
}

void ListWidget::MeasureInk(const AnsiString& text) {
    // Plain ASCII is drawn in the list's own font, whose line holds it: only other text can
    // reach a fallback font whose glyphs stand out of that line (Arabic marks below, say).
    const std::string& bytes = text.Bytes();
    const std::size_t shown = std::min(bytes.size(), ListModel::kShownBytes);
    if (std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(shown),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return;
    }
    // Laid out as the row lays it out, in one line, which the row centres: a glyph standing
    // out of the line by some pixels needs them at both ends of it.
    qreal lineHeight = 0;
    const QRectF ink = LaidOutInk(ListModel::Shown(bytes), font(), &lineHeight);
    const qreal out = std::max({qreal(0), -ink.top(), ink.bottom() - lineHeight});
    const int needed = static_cast<int>(std::ceil(lineHeight + 2 * out));
    if (needed > inkRowHeight_) {
        inkRowHeight_ = needed;
        UpdateRowHeight();
    }
}

void ListWidget::UpdateRowHeight() {
    if (RowHeight() == laidOutRowHeight_) return;
    laidOutRowHeight_ = RowHeight();
    // A list not shown is laid out when it is, or asked where a row lies: laid out now, each
    // would restart the toolkit's timer, which is looked for among every window's timers.
    if (isVisible()) {
        doItemsLayout();
    } else {
        scheduleDelayedItemsLayout();
    }
}
void ListWidget::TextChanged(int rows) {
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(0);
        event.setLastRow(rows - 1);
        event.setFirstColumn(0);
        event.setLastColumn(0);
        QAccessible::updateAccessibility(&event);
    }
}

void ListWidget::ClearEntries() {
    // Nothing selected or current, as in a new list, though the view hears of the clear later.
    selectionModel()->reset();
    model_->Clear();
    selected_ = -1;
}

int ListWidget::SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListWidget::SelectRow(int row) {
    if (row < 0 || row >= Count()) {
        selected_ = -1;
        clearSelection();
        return;
    }
    selected_ = row;
    model_->Publish();
    const QModelIndex index = model_->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QRect ListWidget::ShowRow(int row) {
    model_->Publish();
    const QModelIndex index = model_->index(row);
    scrollTo(index);
    return visualRect(index);
}

void ListWidget::SetItemHeight(int height) {
    itemHeight_ = height;
    UpdateRowHeight();
}

int ListWidget::RowHeight() const { return std::max({1, itemHeight_, fontMetrics().height(), inkRowHeight_}); }

void ListWidget::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Measured again with the entries: the font's fallbacks are others.
        inkRowHeight_ = 0;
        for (int row = 0; row < Count(); ++row) MeasureInk(Entry(row));
        UpdateRowHeight();
    }
}

void ListWidget::UserSelects(int row) {
    const QModelIndex before = currentIndex();
    const bool moves = row != selected_;
    SelectRow(row);
    // The toolkit tells assistive technology of the entry that takes the focus only when the
    // current entry changes; the first move in a list often lands on the entry the toolkit had
    // already made current on its own, unselected, and would go unspoken.
    if (moves && row >= 0 && currentIndex() == before && hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(row);
        QAccessible::updateAccessibility(&focus);
    }
    if (auto* list = static_cast<TListBox*>(control_)) Guarded(list, [list] { list->Click(); });
}

int ListWidget::FindPrefix(const QString& prefix) const {
    for (int i = 0; i < Count(); ++i) {
        if (ToQt(Entry(i)).startsWith(prefix, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    model_->Publish();
    const int rows = Count();
    const int current = SelectedRow();
    const int page = std::max(1, viewport()->height() / RowHeight() - 1);
    int target = -2;  // -2: not a selection key
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: target = current < 0 ? 0 : std::max(0, current - 1); break;
        case Qt::Key_Down:
        case Qt::Key_Right: target = current < 0 ? 0 : std::min(rows - 1, current + 1); break;
        case Qt::Key_Home: target = 0; break;
        case Qt::Key_End: target = rows - 1; break;
        case Qt::Key_PageUp: target = current < 0 ? 0 : std::max(0, current - page); break;
        case Qt::Key_PageDown: target = current < 0 ? 0 : std::min(rows - 1, current + page); break;
        default: break;
    }
    if (target != -2) {
        event->accept();
        if (rows > 0 && target != current) UserSelects(target);
        return;
    }

    // Type-ahead: the typed text selects the first entry that begins with it; a pause starts
    // a new text.
    if (event->key() == Qt::Key_Backspace) {
        event->accept();
        if (!typed_.isEmpty()) typed_.chop(1);
        lastTyped_.start();
        if (typed_.isEmpty()) {
            UserSelects(rows > 0 ? 0 : -1);  // raised even for an empty list
        } else if (int row = FindPrefix(typed_); row >= 0) {
            UserSelects(row);
        }
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        if (!lastTyped_.isValid() || lastTyped_.elapsed() > 1000) typed_.clear();
        lastTyped_.start();
        typed_ += text;
        if (int row = FindPrefix(typed_); row >= 0) UserSelects(row);
        return;
    }
    QListView::keyPressEvent(event);
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
    model_->Publish();
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) UserSelects(index.row());
}

bool ListWidget::event(QEvent* event) {
    const bool handled = QListView::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) PaintFocusFrame(*this);
    return handled;
}

void ListWidget::mouseMoveEvent(QMouseEvent*) {}
void ListWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace vcl::detail
