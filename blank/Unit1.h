#pragma once

#include "vcl/vcl.h"

// A window holding one button that does nothing.
class TForm1 : public TForm {
public:
    TButton* Button1 = nullptr;

    explicit TForm1(TComponent* Owner);
    static const vcl::PublishedTable<TForm1>& Published();

private:
    vcl::Binder<TForm1> binder_{this};
};

extern TForm1* Form1;
