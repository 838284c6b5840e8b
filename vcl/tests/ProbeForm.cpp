/*
 * Builds the probe window from its resource or from a given text, and turns its events into counts
 * and records that tests read. Both constructors hand the base class the same table of controls
 * and handlers. Each handler records first and then runs its hook, if one is set, so the hook
 * already sees the new count.
 */
#include "ProbeForm.h"

TProbeForm* ProbeForm = nullptr;

std::string ProbeDescription(const std::string& windowLines, const char* labelCaption) {
    // Only ClientWidth is looked for: lines that name it get neither default, so they must give
    // the height too.
    const bool sized = windowLines.find("ClientWidth") != std::string::npos;
    return "object ProbeForm: TProbeForm {\n" + std::string(sized ? "" : "ClientWidth = 300 ClientHeight = 200\n") +
           windowLines + "\n  object Caption1: TLabel { Left = 8 Top = 8 Width = 1 Height = 13 Caption = \"" +
           labelCaption +
           "\" }\n  object Edit1: TEdit { Left = 8 Top = 24 Width = 120 Height = 21 TabOrder = 1 }\n"
           "  object List1: TListBox { Left = 140 Top = 8 Width = 150 Height = 113 TabOrder = 0 }\n"
           "  object Button1: TButton { Left = 8 Top = 60 Width = 75 Height = 25 Caption = \"Go\" TabOrder = 2 }\n}\n";
}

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
    // Static, so it adds up over all probe windows: compare it with its earlier value.
    ++destroyed;
    if (onDestroy) onDestroy();
}
void TProbeForm::List1Click(TObject*) {
    // Read before the hook, which may change the selection; -1 when nothing is selected.
    listClicks.push_back(List1->ItemIndex());
    if (onList) onList();
}
void TProbeForm::Button1Click(TObject*) {
    ++buttonClicks;
    if (onButton) onButton();
}
