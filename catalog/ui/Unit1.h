#pragma once

#include "Principal.h"
#include "vcl/vcl.h"

// The main window: lists the catalogue's universities on "Iniciar", the departments of the
// one picked, and opens the add-university window on "Adicionar". It owns the catalogue.
class TForm1 : public TForm {
public:  // published: filled and bound by the form description
    TListBox* lstUniver = nullptr;
    TListBox* lstDepart = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TButton* btnIniciar = nullptr;
    TButton* btnAdicionar = nullptr;
    void btnIniciarClick(TObject* Sender);
    void lstUniverClick(TObject* Sender);
    void btnAdicionarClick(TObject* Sender);
    void FormDestroy(TObject* Sender);

public:
    Principal* pPrincipal = nullptr;  // created here, deleted by FormDestroy, lent to the add window

    explicit TForm1(TComponent* Owner);

    static const vcl::PublishedTable<TForm1>& Published();

private:
    vcl::Binder<TForm1> binder_{this};
};

extern TForm1* Form1;
