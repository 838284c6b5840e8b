/*
 * Gives the plain Qt windows their common font, colours, icon and controls. Each factory makes a
 * child of the window it is given, at fixed pixel coordinates and outside any layout, and returns
 * a pointer the parent owns, so callers must not delete it separately. LoadIcon acts on the whole
 * application, which must exist first because pixmaps depend on it.
 */
#include "Look.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

namespace qtfloor {

namespace {

class RowHeight : public QStyledItemDelegate {
public:
    RowHeight(QObject* parent, int height) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The base hint supplies the width. The height is the larger of the two: a wanted 13 with
        // a font 16 high gives 16, so text is not cut, and with a font 12 high it gives 13.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(height_, option.fontMetrics.height()));  // as the programs' rows
        return size;
    }

private:
    int height_;
};

}  // namespace

void DesignLook(QWidget* window) {
    window->setAutoFillBackground(true);
    QFont font("Tahoma");
    font.setPixelSize(11);
    window->setFont(font);
    QPalette palette = window->palette();
    // Setting a colour without a group sets it for all groups, so the active shade also serves
    // when the window is inactive.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Button));
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
    window->setPalette(palette);
}

void LoadIcon() {
    QIcon icon;
    for (int size : {32, 16, 24, 48, 64, 128, 256}) {
        // A size that is not in the resources gives a null pixmap and is skipped; if none loads,
        // the application's icon is left alone.
        QPixmap pixmap(QStringLiteral(":/icon/%1.png").arg(size));
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

QLabel* NewLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    // Otherwise a caption that looks like markup would be shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(left, top, width, height);
    // As the programs' labels do: grown to the whole caption when the desktop's font is wider.
    if (const int needed = label->sizeHint().width(); needed > width) label->resize(needed, height);
    return label;
}

QPushButton* NewButton(QWidget* parent, int left, int top, int width, int height, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setGeometry(left, top, width, height);
    return button;
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(parent);
    // Lifts the line edit's default limit of 32767 characters.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setGeometry(left, top, width, height);
    return edit;
}

QListView* NewList(QWidget* parent, int left, int top, int width, int height, int itemHeight) {
    auto* list = new QListView(parent);
    // A view does not own its model or its delegate; making the list their parent gets them
    // deleted with it.
    list->setModel(new QStringListModel(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and use it for the rest, which matters with very long lists.
    list->setUniformItemSizes(true);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setItemDelegate(new RowHeight(list, itemHeight));
    // String list models are editable by default, so a double click would otherwise open an
    // editor.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setGeometry(left, top, width, height);
    return list;
}

}  // namespace qtfloor
