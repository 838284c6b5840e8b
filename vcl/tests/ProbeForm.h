#pragma once

#include <functional>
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

    explicit TProbeForm(TComponent* Owner);
    static const vcl::PublishedTable<TProbeForm>& Published();

    int paints = 0;
    std::vector<int> listClicks;  // ItemIndex at each click
    int buttonClicks = 0;
    std::function<void()> onButton;  // run inside the click handler
    std::function<void()> onPaint;   // run inside the paint handler
    static inline int destroyed = 0;

private:
    vcl::Published<TProbeForm> published_{this};
};

extern TProbeForm* ProbeForm;
