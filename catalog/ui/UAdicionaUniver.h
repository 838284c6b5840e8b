#pragma once

#include "Principal.h"
#include "vcl/vcl.h"

// The add-university window: the user types a name, "Adicionar" adds it to the catalogue that
// the main window lends and hides the window. It never touches the main window's lists.
class TfrmAdicionaUniver : public TForm {
public:  // published: filled and bound by the form description
    TEdit* edUniver = nullptr;
    TLabel* Label1 = nullptr;
    TButton* btnAdicionar = nullptr;
    void btnAdicionarClick(TObject* Sender);

private:
    Principal* pPrincipal = nullptr;  // borrowed from the main window; never deleted here

public:
    explicit TfrmAdicionaUniver(TComponent* Owner);
    void setPrincipal(Principal* p);
    void limpaNome();

    static const vcl::PublishedTable<TfrmAdicionaUniver>& Published();

private:
    vcl::Binder<TfrmAdicionaUniver> binder_{this};
};

extern TfrmAdicionaUniver* frmAdicionaUniver;
