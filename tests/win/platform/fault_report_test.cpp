// Faults reach a program as Windows reports them: an access violation says read or
// write and where, a guard page fires once, the stack grows, write watches see
// writes, and an illegal instruction, a division by zero and a breakpoint keep their
// own codes. Where 32-bit programs run through a user-mode emulator, each of these
// depends on the fault frames the emulator hands to Wine; a program that is shown a
// wrong code here would crash where Windows would not.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Fault {
    DWORD code = 0;
    std::vector<ULONG_PTR> information;
};

// The faults seen on the thread that runs a case. A case's thread ends at its first
// fault unless the fault is one the case resumes from (a guard page).
thread_local bool caseThread = false;
thread_local std::vector<Fault>* seen = nullptr;

[[noreturn]] void WINAPI EndCaseThread() { ExitThread(0); }

LONG CALLBACK RecordFault(EXCEPTION_POINTERS* pointers) {
    if (!caseThread) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    Fault fault{record.ExceptionCode, {}};
    for (DWORD i = 0; i < record.NumberParameters && i < EXCEPTION_MAXIMUM_PARAMETERS; ++i)
        fault.information.push_back(record.ExceptionInformation[i]);
    seen->push_back(fault);
    if (record.ExceptionCode == STATUS_GUARD_PAGE_VIOLATION) return EXCEPTION_CONTINUE_EXECUTION;
    // Leave the faulting code: the thread goes on in a function that ends it, on a
    // stack aligned as a call would leave it.
    CONTEXT& context = *pointers->ContextRecord;
#ifdef _WIN64
    context.Rsp = (context.Rsp & ~static_cast<DWORD64>(15)) - 8;
    context.Rip = reinterpret_cast<DWORD64>(&EndCaseThread);
#else
    context.Esp = (context.Esp & ~static_cast<DWORD>(15)) - 4;
    context.Eip = reinterpret_cast<DWORD>(&EndCaseThread);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

struct Case {
    void (*action)(void* argument);
    void* argument;
    std::vector<Fault> faults;
};

DWORD WINAPI RunCase(void* parameter) {
    Case& run = *static_cast<Case*>(parameter);
    caseThread = true;
    seen = &run.faults;
    run.action(run.argument);
    return 0;
}

// Runs the action on a thread of its own and returns the faults it raised, in order.
std::vector<Fault> FaultsOf(void (*action)(void*), void* argument = nullptr) {
    Case run{action, argument, {}};
    PVOID handler = AddVectoredExceptionHandler(1, RecordFault);
    EXPECT_NE(nullptr, handler);
    // A reserved stack, committed as it grows: growing it is one of the faults checked.
    HANDLE thread = CreateThread(nullptr, 1 << 20, RunCase, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    EXPECT_NE(nullptr, thread) << "CreateThread failed: " << GetLastError();
    if (thread) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 30000)) << "the case's thread did not end within 30 s";
        CloseHandle(thread);
    }
    if (handler) RemoveVectoredExceptionHandler(handler);
    return run.faults;
}

std::string Hex(ULONG_PTR value) {
    char text[32];
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Describe(const std::vector<Fault>& faults) {
    if (faults.empty()) return "no fault";
    std::string text;
    for (const Fault& fault : faults) {
        text += (text.empty() ? "" : ", ") + Hex(fault.code) + " [";
        for (size_t i = 0; i < fault.information.size(); ++i) text += (i ? " " : "") + Hex(fault.information[i]);
        text += "]";
    }
    return text;
}

struct Page {
    explicit Page(DWORD protection, DWORD allocation = MEM_COMMIT | MEM_RESERVE)
        : address(static_cast<volatile char*>(VirtualAlloc(nullptr, 4096, allocation, protection))) {}
    ~Page() { if (address) VirtualFree(const_cast<char*>(address), 0, MEM_RELEASE); }
    ULONG_PTR Where() const { return reinterpret_cast<ULONG_PTR>(address); }
    volatile char* address;
};

// Read through a variable, so the compiler cannot see the null and put a trap of its own there.
volatile int* volatile nowhere = nullptr;
void ReadNull(void*) { (void)*nowhere; }
void WritePage(void* page) { static_cast<Page*>(page)->address[8] = 1; }
void ReadPageTwice(void* page) {
    (void)static_cast<Page*>(page)->address[0];
    (void)static_cast<Page*>(page)->address[1];
}
void IllegalInstruction(void*) { asm volatile("ud2"); }
void Breakpoint(void*) { asm volatile("int3"); }
void DivideByZero(void* divisor) { *static_cast<volatile int*>(divisor) = 7 / *static_cast<volatile int*>(divisor); }

// Uses half a megabyte of stack, a page at a time from the top down, as deep recursion does.
void GrowStack(void* depth) {
    volatile char frame[4096];
    frame[0] = frame[4095] = 1;
    int& left = *static_cast<int*>(depth);
    if (--left > 0) GrowStack(depth);
    frame[1] = frame[0];
}

TEST(FaultReport, EachFaultReachesTheProgramWithWindowsOwnCodeAndDetails) {
    Page readOnly(PAGE_READONLY), guarded(PAGE_READWRITE | PAGE_GUARD);
    ASSERT_TRUE(readOnly.address && guarded.address) << "VirtualAlloc failed: " << GetLastError();
    int zero = 0;
    const struct {
        const char* what;
        void (*action)(void*);
        void* argument;
        std::vector<Fault> expected;
    } cases[] = {
        {"a read at address 0", ReadNull, nullptr, {{EXCEPTION_ACCESS_VIOLATION, {0, 0}}}},
        {"a write to a read-only page", WritePage, &readOnly,
         {{EXCEPTION_ACCESS_VIOLATION, {1, readOnly.Where() + 8}}}},
        {"two reads of a guard page (the first fires, the guard is gone for the second)", ReadPageTwice, &guarded,
         {{STATUS_GUARD_PAGE_VIOLATION, {0, guarded.Where()}}}},
        {"an illegal instruction", IllegalInstruction, nullptr, {{EXCEPTION_ILLEGAL_INSTRUCTION, {}}}},
        {"an integer division by zero", DivideByZero, &zero, {{EXCEPTION_INT_DIVIDE_BY_ZERO, {}}}},
    };
    for (const auto& c : cases) {
        const std::vector<Fault> faults = FaultsOf(c.action, c.argument);
        EXPECT_EQ(Describe(c.expected), Describe(faults)) << c.what;
    }
    // A breakpoint's details differ between systems; its code does not.
    const std::vector<Fault> breakpoint = FaultsOf(Breakpoint);
    ASSERT_FALSE(breakpoint.empty()) << "int3 raised no fault";
    EXPECT_EQ(Hex(EXCEPTION_BREAKPOINT), Hex(breakpoint[0].code)) << "int3: " << Describe(breakpoint);
}

TEST(FaultReport, TheSystemsOwnFaultHandlingWorks) {
    Page readOnly(PAGE_READONLY);
    ASSERT_TRUE(readOnly.address) << "VirtualAlloc failed: " << GetLastError();
    EXPECT_TRUE(IsBadReadPtr(nullptr, 4)) << "IsBadReadPtr(address 0)";
    EXPECT_FALSE(IsBadReadPtr(const_cast<char*>(readOnly.address), 4)) << "IsBadReadPtr(a readable page)";
    EXPECT_TRUE(IsBadWritePtr(const_cast<char*>(readOnly.address), 4)) << "IsBadWritePtr(a read-only page)";

    int depth = 128;
    EXPECT_EQ("no fault", Describe(FaultsOf(GrowStack, &depth))) << "half a megabyte of stack, page by page";
    EXPECT_EQ(0, depth) << "the recursion did not reach its end";

    Page watched(PAGE_READWRITE, MEM_COMMIT | MEM_RESERVE | MEM_WRITE_WATCH);
    ASSERT_TRUE(watched.address) << "VirtualAlloc with MEM_WRITE_WATCH failed: " << GetLastError();
    ULONG_PTR count = 4;
    PVOID written[4] = {};
    DWORD granularity = 0;
    ASSERT_EQ(0u, GetWriteWatch(WRITE_WATCH_FLAG_RESET, const_cast<char*>(watched.address), 4096, written, &count,
                                &granularity));
    EXPECT_EQ(0u, count) << "a page no one wrote is reported written";
    watched.address[100] = 1;
    count = 4;
    ASSERT_EQ(0u, GetWriteWatch(0, const_cast<char*>(watched.address), 4096, written, &count, &granularity));
    ASSERT_EQ(1u, count) << "a written page is not reported";
    EXPECT_EQ(watched.Where(), reinterpret_cast<ULONG_PTR>(written[0]));
}

}  // namespace
