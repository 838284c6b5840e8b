/*
 * Ties the probe window's button and handlers to its form description, and has each handler record
 * its call before the hook, so a throw cannot lose it.
 */
#include "ThrowingProbe.h"

TThrowingProbe* ThrowingProbe = nullptr;
TThrowingProbe* SecondProbe = nullptr;
TThrowingProbe* ThirdProbe = nullptr;

const vcl::PublishedTable<TThrowingProbe>& TThrowingProbe::Published() {
    // Built once, on the first call, then shared by all probe windows.
    static const vcl::PublishedTable<TThrowingProbe> table{
        "TThrowingProbe",
        VCL_MEMBER(TThrowingProbe, TButton, btnAcao),
        VCL_HANDLER(TThrowingProbe, btnAcaoClick),
        VCL_HANDLER(TThrowingProbe, FormPaint),
        VCL_HANDLER(TThrowingProbe, FormDestroy),
    };
    return table;
}

TThrowingProbe::TThrowingProbe(TComponent* Owner) : TForm(Owner, Published()) {}

void TThrowingProbe::btnAcaoClick(TObject*) {
    ++clicks;
    // An empty std::function would itself throw if called.
    if (onClick) onClick();
}

void TThrowingProbe::FormPaint(TObject*) {
    Canvas->Rectangle(10, 10, 60, 40);
    ++paints;
    if (onPaint) onPaint();
}

void TThrowingProbe::FormDestroy(TObject*) {
    // This pointer outlives the window: compare it, never dereference it.
    destroyed.push_back(this);
    if (onDestroy) onDestroy();
}
