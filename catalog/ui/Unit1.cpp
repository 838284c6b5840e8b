/*
 * Fills the main window's two lists from the catalogue and opens the add window. The constructor
 * creates the catalogue, btnAdicionarClick lends it out and FormDestroy deletes it. Both list
 * handlers walk it with its own cursor, itUniversidade, each setting it back to the start first. A
 * university added in the other window is listed only when btnIniciarClick runs again.
 */
#include "Unit1.h"

#include <cstddef>
#include <string>

#include "UAdicionaUniver.h"

TForm1* Form1 = nullptr;

const vcl::PublishedTable<TForm1>& TForm1::Published() {
    static const vcl::PublishedTable<TForm1> table{
        "TForm1",
        VCL_MEMBER(TForm1, TListBox, lstUniver),
        VCL_MEMBER(TForm1, TListBox, lstDepart),
        VCL_MEMBER(TForm1, TLabel, Label1),
        VCL_MEMBER(TForm1, TLabel, Label2),
        VCL_MEMBER(TForm1, TButton, btnIniciar),
        VCL_MEMBER(TForm1, TButton, btnAdicionar),
        VCL_HANDLER(TForm1, btnIniciarClick),
        VCL_HANDLER(TForm1, lstUniverClick),
        VCL_HANDLER(TForm1, btnAdicionarClick),
        VCL_HANDLER(TForm1, FormDestroy),
    };
    return table;
}

// The add window does not exist yet while this runs: it is created second.
TForm1::TForm1(TComponent* Owner) : TForm(Owner, Published()) { pPrincipal = new Principal; }

void TForm1::btnIniciarClick(TObject*) {
    // Emptied first, so that a repeated click rebuilds the list and does not double it.
    lstUniver->Items->Clear();
    for (pPrincipal->itUniversidade = pPrincipal->listaUniversidades.begin();
         pPrincipal->itUniversidade != pPrincipal->listaUniversidades.end(); ++pPrincipal->itUniversidade) {
        std::string nome = (*pPrincipal->itUniversidade)->getNome();
        lstUniver->Items->Add(AnsiString(nome.c_str()));
    }
}

// The entry keeps no link to its university: the first one of that name is found again.
// With nothing selected, reading entry -1 raises the list-index error, which the message loop
// shows.
void TForm1::lstUniverClick(TObject*) {
    // Cleared before the selection is read, so the old departments are gone even when that read
    // raises the error.
    lstDepart->Items->Clear();
    AnsiString selecionada = lstUniver->Items->Strings(lstUniver->ItemIndex());

    Universidade* universidade = nullptr;
    for (pPrincipal->itUniversidade = pPrincipal->listaUniversidades.begin();
         pPrincipal->itUniversidade != pPrincipal->listaUniversidades.end(); ++pPrincipal->itUniversidade) {
        std::string nome = (*pPrincipal->itUniversidade)->getNome();
        // With a second "Princeton" added as the fourth entry, picking it stops at the sample one
        // in second place and lists that one's two departments.
        if (AnsiString(nome.c_str()) == selecionada) {
            universidade = *pPrincipal->itUniversidade;
            break;
        }
    }
    if (!universidade) return;

    const std::size_t total = universidade->departamentos.size();
    for (std::size_t i = 0; i < total; ++i) {
        std::string nome = universidade->departamentos[i]->getNome();
        lstDepart->Items->Add(AnsiString(nome.c_str()));
    }
}

void TForm1::btnAdicionarClick(TObject*) {
    // The name is cleared and the catalogue lent before Show, so the window opens empty and ready
    // to add.
    frmAdicionaUniver->limpaNome();
    frmAdicionaUniver->setPrincipal(pPrincipal);
    frmAdicionaUniver->Show();
}

void TForm1::FormDestroy(TObject*) {
    // This also releases the universities added by name, and the pointer lent to the add window is
    // invalid from here on.
    if (pPrincipal) delete pPrincipal;
}
