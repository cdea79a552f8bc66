// Objects of the platform that let themselves go: a device context, a GDI object
// and its selection into a DC, a kernel handle, a COM interface and COM itself on the
// calling thread. One owner type holds each with the call that releases it, made
// once, when the holder goes, whatever is thrown between. The makers below check
// what they get: a null object throws std::runtime_error naming the call and the
// system's reason.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <functional>
#include <string>
#include <utility>

namespace winread {

template <class T>
class Held {
public:
    Held() = default;
    Held(T object, std::function<void(T)> release) : object_(object), release_(std::move(release)) {}
    ~Held() { Reset(); }
    Held(Held&& other) noexcept : object_(std::exchange(other.object_, T{})), release_(std::move(other.release_)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, T{});
            release_ = std::move(other.release_);
        }
        return *this;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T Get() const { return object_; }
    T operator->() const { return object_; }
    explicit operator bool() const { return object_ != T{}; }
    // Where a call that gives an object writes it (a COM out-parameter); what was
    // held is let go first.
    T* Out() {
        Reset();
        return &object_;
    }
    void Reset() {
        if (object_ != T{} && release_) release_(std::exchange(object_, T{}));
    }

private:
    T object_{};
    std::function<void(T)> release_;
};

// "error 5 (Access is denied.)": a Windows error number with the system's text for
// it; an HRESULT as "0x80070005 (Access is denied.)".
std::string SystemError(DWORD code);
std::string ResultText(HRESULT result);

// GetDC (a null window: the screen) and GetWindowDC, each with ReleaseDC.
Held<HDC> ClientDc(HWND window);
Held<HDC> WindowDc(HWND window);
// CreateCompatibleDC with DeleteDC.
Held<HDC> MemoryDc(HDC like);

// A GDI object just made (CreateFontW, CreateCompatibleBitmap, ...), with DeleteObject;
// made names the call for the error when it is null.
// Throws std::runtime_error "made failed (error …)" when object is null.
void ThrowIfNull(const void* object, const char* made);

template <class H>
Held<H> GdiObject(H object, const char* made) {
    ThrowIfNull(object, made);
    return Held<H>(object, [](H held) { DeleteObject(held); });
}

// The object selected into the DC until the holder goes, then the DC's own again.
Held<HGDIOBJ> Selected(HDC dc, HGDIOBJ object);

// A kernel handle (OpenProcess, CreateFileW, ...) with CloseHandle; null and
// INVALID_HANDLE_VALUE throw, naming the call.
Held<HANDLE> KernelHandle(HANDLE handle, const char* made);

// A COM interface, filled through Out(), with Release.
template <class I>
Held<I*> ComObject() {
    return Held<I*>(nullptr, [](I* held) { held->Release(); });
}

// COM started on the calling thread (apartment-threaded) until the holder goes;
// throws when it cannot be started.
Held<bool> StartCom();

}  // namespace winread
