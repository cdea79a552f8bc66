// Damaged copies of TFORM1, each loaded into a fresh TForm1 in this process and, when
// the load succeeds, given its windows and destroyed again. Every load succeeds or
// fails with an error of the Exception family, and afterwards no component, window,
// menu or GDI object is left over.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "classlib/platform.h"
#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/test_hooks.h"
#include "form_source.h"
#include "forms/Unit1.h"
#include "gui_counts.h"

namespace {

constexpr int kCopies = 2000;

// The windows layer keeps one font handle per distinct font for the whole process.
// Damaged copies bring new sizes and faces, so this mirror of that cache says how
// many GDI objects the process may legitimately have gained.
class FontLedger {
public:
    // Puts every control's font into the layer's cache, as painting would.
    void AddFontsOf(const TControl& control) {
        Add(SettingsOf(*control.Font()));
        FontHandle(*control.Font());
        if (!control.IsWindowed()) return;
        const auto& windowed = static_cast<const TWinControl&>(control);
        for (int i = 0; i < windowed.ControlCount(); ++i) AddFontsOf(*windowed.Controls(i));
    }
    void Add(const FontSettings& settings) { seen_.insert(settings); }
    int Count() const { return static_cast<int>(seen_.size()); }

private:
    std::set<FontSettings> seen_;
};

// Wine's month calendar keeps a bold font for good each time one of its windows is
// given a font (the windows layer sets every window's font). Measured, so that the
// allowance is zero where the platform does not lose it.
int FontsLostPerMonthCalendar() {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES};
    InitCommonControlsEx(&classes);
    auto makeAndDestroy = [] {
        HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        HWND calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD, 0, 0, 200, 200, parent, nullptr, nullptr,
                                        nullptr);
        SendMessageW(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        DestroyWindow(parent);
    };
    makeAndDestroy();  // first use: the class's own one-time objects
    const int before = CountGuiObjects().gdiObjects;
    makeAndDestroy();
    return CountGuiObjects().gdiObjects - before;
}

struct ClassSearch {
    const wchar_t* className;
    int count;
};

BOOL CALLBACK CountIfOfClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ClassSearch*>(data);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (!lstrcmpiW(name, search->className)) ++search->count;
    return TRUE;
}

int CountChildrenOfClass(HWND root, const wchar_t* className) {
    ClassSearch search{className, 0};
    EnumChildWindows(root, CountIfOfClass, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

enum class Stage { Loaded, LoadFailed, WindowsFailed };

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::Loaded: return "loaded with windows";
        case Stage::LoadFailed: return "load failed:";
        case Stage::WindowsFailed: return "windows failed:";
    }
    return "";
}

struct Attempt {
    Stage stage = Stage::Loaded;
    std::string error;  // class and message of an Exception-family error
    int windowsWhileShown = 0;
    int monthCalendars = 0;  // calendar windows inside the form, each given the form's font
};

// Constructs TForm1 from the platform's description, creates its windows, lets
// the queued messages run and destroys it. Errors outside the Exception family
// pass through to the caller.
Attempt LoadWithWindows(ServingPlatform& platform, FontLedger& fonts) {
    Attempt attempt;
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(nullptr);
    } catch (const Exception& error) {
        attempt.stage = Stage::LoadFailed;
        attempt.error = std::string(error.ClassName()) + ": " + error.Message();
    }
    if (form) {
        try {
            CreateFormWindow(*form);
            Application->ProcessMessages();
            attempt.windowsWhileShown = CountGuiObjects().windows;
            attempt.monthCalendars = CountChildrenOfClass(WindowPeer::Of(*form)->Handle(), MONTHCAL_CLASSW);
            fonts.AddFontsOf(*form);
        } catch (const Exception& error) {
            attempt.stage = Stage::WindowsFailed;
            attempt.error = std::string(error.ClassName()) + ": " + error.Message();
        }
        form.reset();
    }
    Application->ProcessMessages();
    for (const FontSettings& settings : platform.measuredFonts) fonts.Add(settings);
    platform.measuredFonts.clear();
    return attempt;
}

class Loading : public testing::Test {
protected:
    static void SetUpTestSuite() {
        windows_ = &CurrentPlatform();  // installed by the application object
        original_ = ResourceBytes(L"TFORM1");
    }
    void SetUp() override {
        platform_ = std::make_unique<ServingPlatform>(*windows_);
        SetPlatform(platform_.get());
    }
    void TearDown() override { SetPlatform(windows_); }

    static Platform* windows_;
    static std::vector<uint8_t> original_;
    std::unique_ptr<ServingPlatform> platform_;
};

Platform* Loading::windows_ = nullptr;
std::vector<uint8_t> Loading::original_;

// The leak check is only as good as its counts: each kind of object it watches
// must show up when one is made and go when it is destroyed.
TEST(GuiCountsTest, SeeOneBrushOneMenuAndOneWindowComeAndGo) {
    std::printf("counting with: %s\n", GuiCountSource());
    const GuiCounts before = CountGuiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HMENU menu = CreateMenu();
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
    ASSERT_TRUE(brush && menu && window && child);
    const GuiCounts during = CountGuiObjects();
    DeleteObject(brush);
    DestroyMenu(menu);
    DestroyWindow(window);
    const GuiCounts after = CountGuiObjects();

    EXPECT_EQ(before.gdiObjects + 1, during.gdiObjects) << during.Describe();
    EXPECT_EQ(before.windows + 2, during.windows) << during.Describe();
    EXPECT_EQ(before.menus + 1, during.menus) << during.Describe();
    if (before.userObjects) {
        EXPECT_GE(*during.userObjects, *before.userObjects + 3) << during.Describe();
    }
    EXPECT_EQ(before.gdiObjects, after.gdiObjects) << after.Describe();
    EXPECT_EQ(before.userObjects, after.userObjects) << after.Describe();
    EXPECT_EQ(before.windows, after.windows) << after.Describe();
    EXPECT_EQ(before.menus, after.menus) << after.Describe();
}

TEST_F(Loading, DamagedCopiesLoadOrFailCleanlyAndLeaveNothingBehind) {
    ASSERT_GT(original_.size(), 1000u) << "the executable's TFORM1 resource";
    FontLedger fonts;
    const int lostPerCalendar = FontsLostPerMonthCalendar();
    std::printf("the platform's month calendar loses %d GDI object(s) per window given a font\n", lostPerCalendar);
    int lostToCalendars = 0;

    // The first good load fills the one-time caches (fonts, status bar font, window classes).
    platform_->description = original_;
    const GuiCounts empty = CountGuiObjects();
    const Attempt warmUp = LoadWithWindows(*platform_, fonts);
    ASSERT_EQ(Stage::Loaded, warmUp.stage) << warmUp.error;
    ASSERT_GT(warmUp.windowsWhileShown, empty.windows + 30) << "the form and its windowed controls";

    const int liveBefore = test_hooks::LiveComponentCount();
    const GuiCounts baseline = CountGuiObjects();
    const int fontsAtBaseline = fonts.Count();
    std::printf("after the warm-up: %s; %d fonts cached\n", baseline.Describe().c_str(), fontsAtBaseline);

    // What the process may have gained since the warm-up without leaking: fonts of
    // new settings, the month calendars' losses, and objects that the platform
    // creates the first time a copy uses something new and keeps.
    int cachedByPlatform = 0;
    auto allowedGdi = [&] {
        return baseline.gdiObjects + (fonts.Count() - fontsAtBaseline) + lostToCalendars + cachedByPlatform;
    };

    std::mt19937 rng(20240611);
    std::map<std::string, int> errorKinds;
    int loaded = 0, loadFailed = 0, windowsFailed = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        platform_->description = Mutate(original_, rng);
        Attempt attempt;
        try {
            attempt = LoadWithWindows(*platform_, fonts);
            lostToCalendars += lostPerCalendar * attempt.monthCalendars;
        } catch (const std::exception& error) {
            FAIL() << "copy " << copy << ": an error outside the Exception family: " << error.what();
        } catch (...) {
            FAIL() << "copy " << copy << ": an error outside the Exception family";
        }
        switch (attempt.stage) {
            case Stage::Loaded:
                ++loaded;
                EXPECT_GT(attempt.windowsWhileShown, baseline.windows) << "copy " << copy;
                break;
            case Stage::LoadFailed: ++loadFailed; break;
            case Stage::WindowsFailed: ++windowsFailed; break;
        }
        if (attempt.stage != Stage::Loaded) {
            EXPECT_FALSE(attempt.error.empty()) << "copy " << copy;
            ++errorKinds[attempt.error.substr(0, attempt.error.find(':'))];
            if (attempt.stage == Stage::WindowsFailed) {
                std::printf("copy %d: windows: %s\n", copy, attempt.error.c_str());
            }
        }

        const GuiCounts now = CountGuiObjects();
        ASSERT_EQ(liveBefore, test_hooks::LiveComponentCount()) << "components left over after copy " << copy;
        ASSERT_EQ(baseline.windows, now.windows) << "windows left over after copy " << copy;
        ASSERT_EQ(baseline.menus, now.menus) << "menus left over after copy " << copy;
        ASSERT_EQ(baseline.userObjects, now.userObjects) << "USER objects left over after copy " << copy;
        if (now.gdiObjects != allowedGdi()) {
            // A leak repeats with every load of the same copy; a platform cache does not.
            const int grown = now.gdiObjects - allowedGdi();
            ASSERT_GT(grown, 0) << "fewer GDI objects than before copy " << copy << ": the count is wrong";
            const Attempt again = LoadWithWindows(*platform_, fonts);
            lostToCalendars += lostPerCalendar * again.monthCalendars;
            cachedByPlatform += grown;
            ASSERT_EQ(allowedGdi(), CountGuiObjects().gdiObjects)
                << "GDI objects leak with every load of copy " << copy << " (" << grown << " the first time; "
                << (fonts.Count() - fontsAtBaseline) << " new fonts cached since the warm-up, " << lostToCalendars
                << " lost by the platform's month calendars); " << StageName(attempt.stage) << " " << attempt.error;
            std::printf("copy %d: %d GDI objects kept once by the platform (not again on a second load)\n", copy,
                        grown);
        }
    }

    std::printf("%d copies: %d loaded with windows, %d failed to load, %d failed creating windows\n", kCopies,
                loaded, loadFailed, windowsFailed);
    for (const auto& [kind, count] : errorKinds) std::printf("  %s: %d\n", kind.c_str(), count);
    std::printf("at the end: %s; since the warm-up %d fonts cached, %d objects lost by month calendars, "
                "%d kept once by the platform\n",
                CountGuiObjects().Describe().c_str(), fonts.Count() - fontsAtBaseline, lostToCalendars,
                cachedByPlatform);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(loadFailed, 0);
    RecordProperty("loaded", loaded);
    RecordProperty("failed", loadFailed + windowsFailed);
}

}  // namespace
