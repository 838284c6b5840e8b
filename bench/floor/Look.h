#pragma once

// What every window of the three programs shares, written directly in Qt: the designed font
// and colours, and controls placed by hand the way the windows place them.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace qtfloor {

// Button-face background, Tahoma 11 pixels high in the window-text colour.
void DesignLook(QWidget* window);
// The program's icon at every size, compiled in as Qt resources.
void LoadIcon();

QLabel* NewLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption);
QPushButton* NewButton(QWidget* parent, int left, int top, int width, int height, const QString& caption);
QLineEdit* NewEdit(QWidget* parent, int left, int top, int width, int height);
// A lean list: a view on a string model, single selection, every row itemHeight pixels high.
QListView* NewList(QWidget* parent, int left, int top, int width, int height, int itemHeight);

}  // namespace qtfloor
