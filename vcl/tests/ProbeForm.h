#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/vcl.h"

// A window with one control of each kind; its handlers only count and call hooks.
class TProbeForm : public TForm {
public:
    TLabel* Caption1 = nullptr;
    TEdit* Edit1 = nullptr;
    TListBox* List1 = nullptr;
    TButton* Button1 = nullptr;

    void FormPaint(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void List1Click(TObject* Sender);
    void Button1Click(TObject* Sender);

    // From its resource, forms/TProbeForm.form.
    explicit TProbeForm(TComponent* Owner);
    // From the given text, which file names in messages.
    TProbeForm(TComponent* Owner, std::string_view description, const std::string& file);
    static const vcl::PublishedTable<TProbeForm>& Published();

    int paints = 0;
    std::vector<int> listClicks;  // ItemIndex at each click
    int buttonClicks = 0;
    std::function<void()> onButton;   // run inside the click handler
    std::function<void()> onList;     // run inside the list's click handler
    std::function<void()> onPaint;    // run inside the paint handler
    std::function<void()> onDestroy;  // run inside the destroy handler
    static inline int destroyed = 0;

private:
    vcl::Binder<TProbeForm> binder_{this};
};

extern TProbeForm* ProbeForm;

// A description of the probe: the window's lines, then its four controls, the label sized to
// grow to its caption. The window is 300 x 200 unless the lines say.
std::string ProbeDescription(const std::string& windowLines, const char* labelCaption = "Nome:");
