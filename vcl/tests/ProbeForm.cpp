#include "ProbeForm.h"

TProbeForm* ProbeForm = nullptr;

const vcl::PublishedTable<TProbeForm>& TProbeForm::Published() {
    static const vcl::PublishedTable<TProbeForm> table{
        "TProbeForm",
        VCL_MEMBER(TProbeForm, TLabel, Caption1),
        VCL_MEMBER(TProbeForm, TEdit, Edit1),
        VCL_MEMBER(TProbeForm, TListBox, List1),
        VCL_MEMBER(TProbeForm, TButton, Button1),
        VCL_HANDLER(TProbeForm, FormPaint),
        VCL_HANDLER(TProbeForm, FormDestroy),
        VCL_HANDLER(TProbeForm, List1Click),
        VCL_HANDLER(TProbeForm, Button1Click),
    };
    return table;
}

TProbeForm::TProbeForm(TComponent* Owner) : TForm(Owner, Published()) {}

TProbeForm::TProbeForm(TComponent* Owner, std::string_view description, const std::string& file)
    : TForm(Owner, Published(), description, file) {}

void TProbeForm::FormPaint(TObject*) {
    ++paints;
    if (onPaint) onPaint();
}
void TProbeForm::FormDestroy(TObject*) {
    ++destroyed;
    if (onDestroy) onDestroy();
}
void TProbeForm::List1Click(TObject*) {
    listClicks.push_back(List1->ItemIndex());
    if (onList) onList();
}
void TProbeForm::Button1Click(TObject*) {
    ++buttonClicks;
    if (onButton) onButton();
}
