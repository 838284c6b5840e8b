#pragma once

#include <functional>
#include <vector>

#include "vcl/vcl.h"

// Small windows for the start-up's tests. What they record is static, so that it outlives the
// application object that startup::Run creates and destroys.
class TMainProbe : public TForm {
public:
    TButton* btnClique = nullptr;
    void btnCliqueClick(TObject* Sender);
    void FormDestroy(TObject* Sender);

    explicit TMainProbe(TComponent* Owner);
    static const vcl::PublishedTable<TMainProbe>& Published();

    static void Reset();
    static inline std::function<void()> onClick;
    static inline int constructed = 0;
    static inline std::vector<const TMainProbe*> destroyed;  // in the order of FormDestroy

private:
    vcl::Binder<TMainProbe> binder_{this};
};

class TFailingProbe : public TForm {
public:
    explicit TFailingProbe(TComponent* Owner);
    static const vcl::PublishedTable<TFailingProbe>& Published();

    static inline std::function<void()> fail;  // run at the end of the constructor

private:
    vcl::Binder<TFailingProbe> binder_{this};
};

// A window class that no description in the executable belongs to.
class TUndescribed : public TForm {
public:
    explicit TUndescribed(TComponent* Owner);
    static const vcl::PublishedTable<TUndescribed>& Published();

private:
    vcl::Binder<TUndescribed> binder_{this};
};

extern TMainProbe* MainProbe;
extern TMainProbe* OtherProbe;  // a second window of the same class
extern TFailingProbe* FailingProbe;
extern TUndescribed* Undescribed;
