/*
 * Takes the typed name, adds it to the catalogue lent through setPrincipal and closes the window.
 * setPrincipal must have run before the button is clicked, since the handler goes straight through
 * that pointer.
 */
#include "UAdicionaUniver.h"

TfrmAdicionaUniver* frmAdicionaUniver = nullptr;

const vcl::PublishedTable<TfrmAdicionaUniver>& TfrmAdicionaUniver::Published() {
    static const vcl::PublishedTable<TfrmAdicionaUniver> table{
        "TfrmAdicionaUniver",
        VCL_MEMBER(TfrmAdicionaUniver, TEdit, edUniver),
        VCL_MEMBER(TfrmAdicionaUniver, TLabel, Label1),
        VCL_MEMBER(TfrmAdicionaUniver, TButton, btnAdicionar),
        VCL_HANDLER(TfrmAdicionaUniver, btnAdicionarClick),
    };
    return table;
}

TfrmAdicionaUniver::TfrmAdicionaUniver(TComponent* Owner) : TForm(Owner, Published()) {}

void TfrmAdicionaUniver::setPrincipal(Principal* p) { pPrincipal = p; }

void TfrmAdicionaUniver::limpaNome() { edUniver->Clear(); }

void TfrmAdicionaUniver::btnAdicionarClick(TObject*) {
    AnsiString nome = edUniver->Text();
    // The catalogue copies the characters, so nome need not outlive this call. If the addition
    // throws, Close is not reached.
    pPrincipal->incluiUniversidade(nome.c_str());  // as typed: no trimming, no checks
    Close();
}
