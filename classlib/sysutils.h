// The class library's exception family and its message table.
// Messages are UTF-8 text; the error box converts them for display.
#pragma once

#include <initializer_list>
#include <string>

// Every message the class library raises, in Japanese, kept in one place.
namespace msg {
inline constexpr const char* ResNotFound = "%s リソースが見つかりません";
inline constexpr const char* InvalidImage = "不正なイメージ リスト";
inline constexpr const char* ReadError = "ストリームからの読み込みエラー";
inline constexpr const char* InvalidPropertyValue = "不正なプロパティの値です";
inline constexpr const char* ClassNotFound = "クラス %s が見つかりません";
inline constexpr const char* InvalidName = "コンポーネント名に ''%s'' は使えません";
inline constexpr const char* DuplicateName = "コンポーネント名 %s はすでに使われています";
inline constexpr const char* UnknownProperty = "プロパティ %s が存在しません";
inline constexpr const char* InvalidPropertyPath = "不正なプロパティのパスです";
inline constexpr const char* ReadOnlyProperty = "プロパティは書き込み禁止です";
inline constexpr const char* PropertyException = "%s%s%s の読み込み中のエラー : %s";
inline constexpr const char* CommonCalendarError =
    "このコントロールはバージョンが 4.70 以降の COMCTL32.DLL を必要とします。";
inline constexpr const char* DateTimeBelowMin = "日付 %s は最小値 %s より前です";
inline constexpr const char* DateTimeAboveMax = "日付 %s は最大値 %s より後です";
inline constexpr const char* WindowCreateError = "ウィンドウ %s を作成できません (Win32 エラー %s)";
inline constexpr const char* ShiftKeyName = "Shift+";
inline constexpr const char* CtrlKeyName = "Ctrl+";
inline constexpr const char* AltKeyName = "Alt+";
}  // namespace msg

// Replaces each "%s" of the pattern, in order, with the next argument.
std::string Format(const char* pattern, std::initializer_list<std::string> args);

class Exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    virtual ~Exception() = default;
    const std::string& Message() const { return message_; }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string message_;
};

#define TAMARIN_EXCEPTION_CLASS(Name, Base)                        \
    class Name : public Base {                                     \
    public:                                                        \
        using Base::Base;                                          \
        const char* ClassName() const override { return #Name; }  \
    }

// The silent exception: the message loop drops it without a box.
TAMARIN_EXCEPTION_CLASS(EAbort, Exception);
TAMARIN_EXCEPTION_CLASS(EStreamError, Exception);
TAMARIN_EXCEPTION_CLASS(EFilerError, EStreamError);
TAMARIN_EXCEPTION_CLASS(EReadError, EFilerError);
TAMARIN_EXCEPTION_CLASS(EClassNotFound, EFilerError);
TAMARIN_EXCEPTION_CLASS(EResNotFound, Exception);
TAMARIN_EXCEPTION_CLASS(EComponentError, Exception);
TAMARIN_EXCEPTION_CLASS(EOSError, Exception);

#undef TAMARIN_EXCEPTION_CLASS
