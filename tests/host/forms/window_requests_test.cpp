// What the data asks of the window: a setter whose value the window shows announces
// the change to the control's peer, which is all the window layer ever hears.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/comctrls.h"
#include "classlib/forms.h"
#include "classlib/testing/host_platform.h"

namespace {

// Stands in for the window layer: records what it was told.
class RecordingPeer : public ControlPeer {
public:
    explicit RecordingPeer(std::vector<std::string>& heard) : heard_(heard) {}
    void PropertyChanged(const char* name) override { heard_.push_back(name); }

private:
    std::vector<std::string>& heard_;
};

struct RequestCase {
    const char* what;
    std::function<void(TForm&, TProgressBar&)> change;
    const char* heardOn;  // "form" or "bar"
    const char* announced;
};

TEST(WindowRequests, EachChangeTheWindowShowsReachesThePeer) {
    test_hooks::HostPlatformScope scope;
    const RequestCase cases[] = {
        {"the horizontal scroll position", [](TForm& f, TProgressBar&) { f.HorzScrollBar()->SetPosition(40); },
         "form", "HorzScrollBar"},
        {"the vertical scroll position", [](TForm& f, TProgressBar&) { f.VertScrollBar()->SetPosition(16); },
         "form", "VertScrollBar"},
        {"AutoScroll", [](TForm& f, TProgressBar&) { f.SetAutoScroll(false); }, "form", "AutoScroll"},
        {"the progress bar's step", [](TForm&, TProgressBar& b) { b.SetStep(7); }, "bar", "Step"},
    };
    for (const RequestCase& c : cases) {
        std::vector<std::string> formHeard, barHeard;
        TForm form(nullptr);
        auto* bar = new TProgressBar(&form);
        bar->SetParent(&form);
        form.SetPeer(std::make_unique<RecordingPeer>(formHeard));
        bar->SetPeer(std::make_unique<RecordingPeer>(barHeard));
        c.change(form, *bar);
        const std::vector<std::string>& heard = std::string(c.heardOn) == "form" ? formHeard : barHeard;
        EXPECT_EQ(std::vector<std::string>{c.announced}, heard) << c.what;
    }
}

TEST(WindowRequests, AnEqualScrollPositionIsNotAnnounced) {
    test_hooks::HostPlatformScope scope;
    std::vector<std::string> heard;
    TForm form(nullptr);
    form.SetPeer(std::make_unique<RecordingPeer>(heard));
    form.VertScrollBar()->SetPosition(0);
    EXPECT_TRUE(heard.empty()) << "the window already shows 0; heard " << heard.size();
}

}  // namespace
