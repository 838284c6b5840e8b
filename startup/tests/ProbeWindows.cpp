/*
 * Gives the start-up tests windows that count their constructions, log their destruction and can
 * throw while being built, with the records kept in statics.
 */
#include "ProbeWindows.h"

TMainProbe* MainProbe = nullptr;
TMainProbe* OtherProbe = nullptr;
TFailingProbe* FailingProbe = nullptr;
TUndescribed* Undescribed = nullptr;

const vcl::PublishedTable<TMainProbe>& TMainProbe::Published() {
    // Built on the first call, so it is ready whenever a constructor passes it to the base.
    static const vcl::PublishedTable<TMainProbe> table{
        "TMainProbe",
        VCL_MEMBER(TMainProbe, TButton, btnClique),
        VCL_HANDLER(TMainProbe, btnCliqueClick),
        VCL_HANDLER(TMainProbe, FormDestroy),
    };
    return table;
}

// Counted only once the base is built: a throw from TForm leaves the count alone.
TMainProbe::TMainProbe(TComponent* Owner) : TForm(Owner, Published()) { ++constructed; }

void TMainProbe::btnCliqueClick(TObject*) {
    if (onClick) onClick();
}

// The pointers serve for comparing identity and order; they outlive their windows, so don't
// dereference them.
void TMainProbe::FormDestroy(TObject*) { destroyed.push_back(this); }

void TMainProbe::Reset() {
    onClick = nullptr;
    constructed = 0;
    destroyed.clear();
}

const vcl::PublishedTable<TFailingProbe>& TFailingProbe::Published() {
    static const vcl::PublishedTable<TFailingProbe> table{"TFailingProbe"};
    return table;
}

// A throw here unwinds the finished base and binder_, but this class's own destructor never runs.
TFailingProbe::TFailingProbe(TComponent* Owner) : TForm(Owner, Published()) {
    if (fail) fail();
}

const vcl::PublishedTable<TUndescribed>& TUndescribed::Published() {
    static const vcl::PublishedTable<TUndescribed> table{"TUndescribed"};
    return table;
}

TUndescribed::TUndescribed(TComponent* Owner) : TForm(Owner, Published()) {}
