#pragma once

// Tavrina's two windows written directly in Qt Widgets: the same controls, places, sizes and
// behaviour as the programs' own, on the same catalogue.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QWidget>

class Principal;

namespace qtfloor {

class AddWindow : public QWidget {
public:
    AddWindow();
    void setPrincipal(Principal* p) { pPrincipal = p; }
    void limpaNome() { edUniver->clear(); }

    QLineEdit* edUniver;
    QLabel* Label1;
    QPushButton* btnAdicionar;

private:
    void btnAdicionarClick();
    void showEvent(QShowEvent* event) override;

    Principal* pPrincipal = nullptr;
};

class MainWindow : public QWidget {
public:
    explicit MainWindow(AddWindow*& addWindow);
    ~MainWindow() override;

    QListView* lstUniver;
    QListView* lstDepart;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btnIniciar;
    QPushButton* btnAdicionar;
    Principal* pPrincipal;

    void btnIniciarClick();
    void lstUniverClick();
    void btnAdicionarClick();

private:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    AddWindow*& addWindow_;
    bool shownBefore_ = false;
};

}  // namespace qtfloor
