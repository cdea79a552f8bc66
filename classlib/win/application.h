// The one application object: title, icon, the main form, the message loop.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <new>
#include <string>

#include "classlib/classes.h"
#include "classlib/sysutils.h"

class TCustomForm;

// "C:\dir\TAMARIN1.EXE" -> "Tamarin1": the file name, cut before its first ".",
// every character after the first in lower case.
std::wstring ApplicationTitleFromPath(const std::wstring& path);

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    void Initialize();
    template <class Form>
    void CreateForm(Form*& reference);
    void Run();
    void Terminate();

    void ShowException(const Exception& error);
    // Shows (or, for EAbort, drops) the exception being handled.
    void HandleException();
    // Window procedures park an exception here; the loop raises it after dispatch.
    void DeferException(std::exception_ptr error) { deferred_ = std::move(error); }

    // Takes and handles one message; false when the queue was empty.
    bool ProcessMessage();
    void ProcessMessages();


    // Replaces the key hook that runs before a key message is translated and
    // dispatched; it returns true when it handled the key (shortcut keys, dialog
    // keys). The windows layer's PreprocessKey is installed from the start.
    void SetKeyPreprocessor(std::function<bool(MSG&)> hook) { keyPreprocessor_ = std::move(hook); }

    const std::wstring& Title() const { return title_; }
    HWND Handle() const { return handle_; }
    HICON Icon() const { return icon_; }
    TCustomForm* MainForm() const { return mainForm_; }

private:
    void FormCreated(TComponent* form);
    void HandleMessage();
    void RaiseDeferred();

    HWND handle_ = nullptr;
    HICON icon_ = nullptr;
    std::wstring title_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::exception_ptr deferred_;
    // Returns true when a key was handled (shortcut keys, dialog keys) and must be
    // neither translated nor dispatched.
    std::function<bool(MSG&)> keyPreprocessor_;
};

extern TApplication* Application;

template <class Form>
void TApplication::CreateForm(Form*& reference) {
    // The reference holds the object before its constructor runs, so code reached
    // from the constructor already finds the form through it.
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
        new (storage) Form(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(reference);
}
