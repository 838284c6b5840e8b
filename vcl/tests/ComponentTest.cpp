// Ownership of components, and events bound to methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

// Logs its life into a shared journal.
class TJournalled : public TComponent {
public:
    TJournalled(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {}
    ~TJournalled() override { log_.push_back("~" + name_); }
    void BeforeDestruction() override {
        // Still whole: its own members and what it owns are all there.
        log_.push_back("before " + name_ + " owning " + std::to_string(ComponentCount()));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

}  // namespace

TEST(TComponent, OwnerDestroysWhatItOwnsLastInsertedFirst) {
    std::vector<std::string> log;
    auto* owner = new TJournalled(nullptr, "owner", log);
    new TJournalled(owner, "a", log);
    auto* b = new TJournalled(owner, "b", log);
    new TJournalled(b, "b1", log);
    new TJournalled(owner, "c", log);
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(b->Owner(), owner);

    owner->Free();
    // A destructor body runs before the base class destroys what the object owns.
    const std::vector<std::string> expected{
        "before owner owning 3", "~owner",
        "before c owning 0", "~c",
        "before b owning 1", "~b", "before b1 owning 0", "~b1",
        "before a owning 0", "~a",
    };
    EXPECT_EQ(log, expected);
}

TEST(TComponent, DeletingAnOwnedComponentTakesItOffItsOwnersList) {
    std::vector<std::string> log;
    {
        TJournalled owner(nullptr, "owner", log);
        auto* a = new TJournalled(&owner, "a", log);
        new TJournalled(&owner, "b", log);
        delete a;
        ASSERT_EQ(owner.ComponentCount(), 1);
        log.clear();
    }
    // Only b is left to destroy; a is not destroyed a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"~owner", "before b owning 0", "~b"}));
}

TEST(TNotifyEvent, CallsTheBoundMethodWithTheSender) {
    struct Handler : TObject {
        std::vector<TObject*> senders;
        void Clicked(TObject* Sender) { senders.push_back(Sender); }
    } handler;
    TObject sender;

    TNotifyEvent unbound;
    EXPECT_FALSE(unbound);

    TNotifyEvent event(&handler, &Handler::Clicked);
    ASSERT_TRUE(event);
    EXPECT_EQ(event.Object(), &handler);
    event(&sender);
    const TNotifyEvent copy = event;  // a copy keeps its binding
    copy(nullptr);
    EXPECT_EQ(handler.senders, (std::vector<TObject*>{&sender, nullptr}));
}
