#pragma once

// What every window of the three programs shares, written directly in Qt: the designed font
// and colours, and controls placed by hand the way the windows place them.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
// Single selection, unsorted, every row itemHeight pixels high.
QListWidget* NewList(QWidget* parent, int left, int top, int width, int height, int itemHeight);

}  // namespace qtfloor
