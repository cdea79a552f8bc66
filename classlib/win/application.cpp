/*
 * Creates the application object before the entry routine runs and drives the program's message
 * loop. The first form created becomes the main form, and Run returns at once without one, so
 * forms must be created before it. Run takes messages one at a time through HandleMessage and
 * ProcessMessage until WM_QUIT sets terminated_. An exception parked in deferred_ while a message
 * is handled is thrown again by RaiseDeferred once the dispatch has returned, and HandleMessage
 * catches it there, so one failing handler does not end the loop.
 */
#include "classlib/win/application.h"

#include <cwctype>

#include "classlib/forms.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/errorbox.h"
#include "classlib/win/focus.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"

namespace {

const wchar_t kApplicationWindowClass[] = L"TamarinApplication";

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The show state that the starter asked for, as the run time hands it to the entry routine.
int RequestedShowState() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut off. A path of 300 characters
        // fills the first 260, the buffer doubles to 520, and the second call returns 300. A
        // failed call returns 0 and gives an empty path.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring ApplicationTitleFromPath(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // With no "." find returns npos and the whole name stays; "My.App.exe" gives "My".
    name = name.substr(0, name.find(L'.'));
    for (size_t i = 1; i < name.size(); ++i) name[i] = static_cast<wchar_t>(std::towlower(name[i]));
    return name;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    InstallWindowsPlatform();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = LoadIconW(instance, L"MAINICON");
    if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ApplicationWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon_;
    windowClass.lpszClassName = kApplicationWindowClass;
    RegisterClassW(&windowClass);

    std::wstring title = ApplicationTitleFromPath(ModulePath());
    handle_ = CreateWindowExW(0, kApplicationWindowClass, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    // Once the window exists the title is read back from it (at most 255 characters).
    wchar_t buffer[256] = {};
    GetWindowTextW(handle_, buffer, 256);
    // If the window could not be created, the title worked out from the path is used.
    title_ = handle_ ? std::wstring(buffer) : title;

    // The windows layer reports to the application through what it installs here.
    SetExceptionSink([this](std::exception_ptr error) { DeferException(std::move(error)); });
    SetFormWindowHost(FormWindowHost{icon_, [this](TCustomForm& form) {
                                          // Closing any form but the main one returns false here
                                          // and leaves the program running.
                                          if (&form != mainForm_) return false;
                                          Terminate();
                                          return true;
                                      }});
    keyPreprocessor_ = PreprocessKey;
}

TApplication::~TApplication() {
    // Components go first, while the form host, the exception sink and the window still exist.
    // Both callbacks captured this, so they must be replaced before the object is gone.
    DestroyComponents();
    SetFormWindowHost(FormWindowHost{});
    SetExceptionSink(nullptr);
    if (handle_) DestroyWindow(handle_);
}

void TApplication::Initialize() {
    // No initialisation hook is installed in this program.
}

void TApplication::FormCreated(TComponent* component) {
    auto* form = dynamic_cast<TCustomForm*>(component);
    if (!form) return;
    form->AfterConstruction();  // the creation notification comes once construction has finished
    if (mainForm_) return;
    // Only the first form reaches this point; later ones return above with no window made here.
    CreateFormWindow(*form);
    mainForm_ = form;
}

void TApplication::Run() {
    if (!mainForm_) return;
    int show = RequestedShowState();
    // The state is set before the form is shown; any other requested state leaves the form's own.
    if (show == SW_SHOWMAXIMIZED) {
        mainForm_->SetWindowState(TWindowState::wsMaximized);
    } else if (show == SW_SHOWMINNOACTIVE) {
        mainForm_->SetWindowState(TWindowState::wsMinimized);
    }
    ShowMainForm(*mainForm_);
    while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
    // Only posts the request: terminated_ changes when ProcessMessage takes WM_QUIT, so messages
    // already posted are handled first.
    PostQuitMessage(0);
}

void TApplication::HandleMessage() {
    try {
        if (!ProcessMessage() && !terminated_) WaitMessage();
    } catch (...) {
        HandleException();
    }
}

bool TApplication::ProcessMessage() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    if (keyPreprocessor_ && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        handled = keyPreprocessor_(message);
        // Raised before the dispatch below, so a key whose hook failed is not dispatched as well.
        RaiseDeferred();
    }
    if (!handled) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        RaiseDeferred();
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::RaiseDeferred() {
    if (!deferred_) return;
    std::exception_ptr error = std::move(deferred_);
    // Cleared before the throw, or the next message would raise the same exception again.
    deferred_ = nullptr;
    std::rethrow_exception(error);
}

void TApplication::HandleException() {
    try {
        // Rethrows the exception in flight to sort it by type, so this may be called only from
        // inside a catch block; elsewhere the bare throw ends the process.
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        ShowException(error);
    } catch (...) {
        ShowErrorBox("", title_, handle_);
    }
}

void TApplication::ShowException(const Exception& error) {
    ShowErrorBox(error.Message(), title_, handle_);
}

namespace {
// The class library creates the application object while it initialises,
// before the entry routine runs, and frees it when the process ends.
struct ApplicationLifetime {
    ApplicationLifetime() { Application = new TApplication(nullptr); }
    ~ApplicationLifetime() {
        delete Application;
        Application = nullptr;
    }
} applicationLifetime;
}  // namespace

// Without an initialiser this is zeroed before any constructor runs, so the pointer stored by
// applicationLifetime above is not overwritten.
TApplication* Application;
