// The common part of the library's accessible objects: one object per window,
// whose children are numbered from 1 (0 is the object itself). A child is either a
// window with an object of its own or a simple element answered here by its number.
// Subclasses answer per element; this class does the COM and VARIANT work.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

class AccessibleObject : public IAccessible {
public:
    explicit AccessibleObject(HWND window) : window_(window) {}
    virtual ~AccessibleObject() = default;
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    HWND Window() const { return window_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; clients use the IAccessible methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

protected:
    // False once the window or its control is gone: every call then fails.
    virtual bool Alive() const = 0;
    virtual long ChildCount() const = 0;
    // The object of a child that is a window of its own (a new reference), or null
    // for a simple element.
    virtual IDispatch* ChildObject(long child) const = 0;
    virtual std::wstring Name(long child) const = 0;
    virtual long Role(long child) const = 0;
    virtual long State(long child) const = 0;
    // In screen coordinates.
    virtual RECT Location(long child) const = 0;
    virtual std::wstring DefaultAction(long /*child*/) const { return {}; }
    virtual bool DoDefaultAction(long /*child*/) { return false; }
    // The child at a screen point (the point lies in this window's client area), or
    // CHILDID_SELF.
    virtual long ChildAt(POINT screen) const = 0;
    // The next or previous child in tab order, or 0 at the end.
    virtual long Neighbour(long child, bool forward) const = 0;
    // The child with the keyboard focus, or 0.
    virtual long FocusedChild() const { return 0; }
    // Whether the children can be selected at all, and which are.
    virtual bool HasSelection() const { return false; }
    virtual std::vector<long> SelectedChildren() const { return {}; }

    // Sets the variant to the child: its object when it has one, else its number.
    void ChildVariant(long child, VARIANT* out) const;
    // The window's client area in screen coordinates.
    RECT ClientOnScreen() const;

private:
    // The child number a variant names, or -1 when it names none of ours.
    long ChildOf(const VARIANT& child) const;
    // A child's role or state (`read`), as the 32-bit integer variant the clients read.
    HRESULT LongOf(VARIANT child, VARIANT* out, long (AccessibleObject::*read)(long) const);

    HWND window_;
    LONG references_ = 1;
};

// The caption as a name: "&&" is "&", a single "&" only marks the access key.
std::wstring WithoutAccessKeyMarks(const std::wstring& caption);
