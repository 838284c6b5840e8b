/*
 * Defines the form's global pointer and the table of its published button, which the constructor
 * hands to TForm.
 */
#include "Unit1.h"

TForm1* Form1 = nullptr;

const vcl::PublishedTable<TForm1>& TForm1::Published() {
    static const vcl::PublishedTable<TForm1> table{
        "TForm1",
        VCL_MEMBER(TForm1, TButton, Button1),
    };
    return table;
}

TForm1::TForm1(TComponent* Owner) : TForm(Owner, Published()) {}
