#pragma once

#include <functional>
#include <vector>

#include "vcl/vcl.h"

// A window whose three kinds of handler each do their own work first and then run a hook,
// which may throw. What they record is static, so that it outlives the application object.
class TThrowingProbe : public TForm {
public:
    TButton* btnAcao = nullptr;
    void btnAcaoClick(TObject* Sender);  // counts the click; a hook may repaint or throw
    void FormPaint(TObject* Sender);     // draws a rectangle, counts the paint
    void FormDestroy(TObject* Sender);   // records the window

    explicit TThrowingProbe(TComponent* Owner);
    static const vcl::PublishedTable<TThrowingProbe>& Published();

    std::function<void()> onClick, onPaint, onDestroy;  // run after each handler's own work
    int clicks = 0;
    int paints = 0;
    static inline std::vector<const TThrowingProbe*> destroyed;

private:
    vcl::Binder<TThrowingProbe> binder_{this};
};

extern TThrowingProbe* ThrowingProbe;
extern TThrowingProbe* SecondProbe;
extern TThrowingProbe* ThirdProbe;
