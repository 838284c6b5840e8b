/*
 * Runs two windows over one catalogue, which the main window creates and deletes while the add
 * window only borrows it. One button lists the names; a change of current row looks the picked
 * name up again and fills the department list. Adding a name does not refresh the list, so it
 * appears at the next "Iniciar". Both walks use the catalogue's own itUniversidade, so one must
 * not run inside the other.
 */
#include "TavrinaWindows.h"

#include <QApplication>
#include <QCloseEvent>

#include "Look.h"
#include "Principal.h"

namespace qtfloor {

AddWindow::AddWindow() {
    setWindowTitle("AdicionaUniversidade");
    resize(254, 108);
    DesignLook(this);
    Label1 = NewLabel(this, 48, 18, 159, 13, "Informa o nome da universidade:");
    edUniver = NewEdit(this, 48, 35, 159, 21);
    btnAdicionar = NewButton(this, 48, 62, 75, 25, "Adicionar");
    setTabOrder(edUniver, btnAdicionar);
    connect(btnAdicionar, &QPushButton::clicked, this, &AddWindow::btnAdicionarClick);
}

void AddWindow::btnAdicionarClick() {
    // Kept in a variable because constData points into this array and is valid only while it
    // lives.
    const QByteArray nome = edUniver->text().toUtf8();
    pPrincipal->incluiUniversidade(nome.constData());
    close();
}

// Runs at each showing, since close only hides the window and the same one is shown again.
void AddWindow::showEvent(QShowEvent*) { edUniver->setFocus(Qt::OtherFocusReason); }

// The program's main assigns the pointer after this constructor has run, so it may still be null
// here and must not be followed yet.
MainWindow::MainWindow(AddWindow*& addWindow) : pPrincipal(nullptr), addWindow_(addWindow) {
    setWindowTitle("Form1");
    resize(423, 202);
    DesignLook(this);
    Label1 = NewLabel(this, 56, 13, 110, 13, "Lista de universidades:");
    Label2 = NewLabel(this, 224, 13, 117, 13, "Lista de departamentos:");
    lstUniver = NewList(this, 56, 32, 137, 113, 13);
    lstDepart = NewList(this, 224, 32, 137, 113, 13);
    btnIniciar = NewButton(this, 56, 151, 65, 25, "Iniciar");
    btnAdicionar = NewButton(this, 128, 151, 65, 25, "Adicionar");
    setTabOrder(lstUniver, lstDepart);
    setTabOrder(lstDepart, btnIniciar);
    setTabOrder(btnIniciar, btnAdicionar);
    connect(btnIniciar, &QPushButton::clicked, this, &MainWindow::btnIniciarClick);
    connect(btnAdicionar, &QPushButton::clicked, this, &MainWindow::btnAdicionarClick);
    // Follows the current row, so arrow keys count as well as the mouse. NewList has already set
    // the model; setting another would replace the selection model and lose this connection.
    connect(lstUniver->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::lstUniverClick);
    pPrincipal = new Principal;
}

MainWindow::~MainWindow() { delete pPrincipal; }

namespace {
// The cast holds because NewList gives each list a QStringListModel.
QStringListModel* ModelOf(QListView* list) { return static_cast<QStringListModel*>(list->model()); }
}  // namespace

// Each name copied out of the catalogue, then into the list's own text, as the program does.
void MainWindow::btnIniciarClick() {
    QStringList nomes;
    nomes.reserve(static_cast<qsizetype>(pPrincipal->listaUniversidades.size()));
    for (pPrincipal->itUniversidade = pPrincipal->listaUniversidades.begin();
         pPrincipal->itUniversidade != pPrincipal->listaUniversidades.end(); ++pPrincipal->itUniversidade) {
        nomes.append(QString::fromUtf8((*pPrincipal->itUniversidade)->getNome().c_str()));
    }
    // Replaces all rows in one reset, so the view is not told of each name separately.
    ModelOf(lstUniver)->setStringList(nomes);
}

void MainWindow::lstUniverClick() {
    // Cleared first, so that both early returns leave no departments from the previous pick.
    ModelOf(lstDepart)->setStringList({});
    const QModelIndex picked = lstUniver->currentIndex();
    if (!picked.isValid()) return;
    const QString nome = picked.data().toString();
    Universidade* found = nullptr;
    for (pPrincipal->itUniversidade = pPrincipal->listaUniversidades.begin();
         pPrincipal->itUniversidade != pPrincipal->listaUniversidades.end(); ++pPrincipal->itUniversidade) {
        // Converted the same way as in btnIniciarClick, so the texts match. The first equal name
        // wins: with two alike, either row shows the first one's departments.
        if (QString::fromUtf8((*pPrincipal->itUniversidade)->getNome().c_str()) == nome) {
            found = *pPrincipal->itUniversidade;
            break;
        }
    }
    if (!found) return;
    QStringList nomes;
    for (Departamento* d : found->departamentos) nomes.append(QString::fromUtf8(d->getNome().c_str()));
    ModelOf(lstDepart)->setStringList(nomes);
}

void MainWindow::btnAdicionarClick() {
    addWindow_->limpaNome();
    // Handed over before the window is shown, because its button handler goes straight through
    // pPrincipal.
    addWindow_->setPrincipal(pPrincipal);
    addWindow_->show();
    // If the window is already open, show changes nothing; these two calls bring it forward.
    addWindow_->raise();
    addWindow_->activateWindow();
}

void MainWindow::showEvent(QShowEvent*) {
    // Only the first showing sets the focus; later ones leave it where the user had it.
    if (!shownBefore_) lstUniver->setFocus(Qt::OtherFocusReason);
    shownBefore_ = true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // Needed because the program turns off quitting on the last closed window.
    QApplication::quit();
}

}  // namespace qtfloor
