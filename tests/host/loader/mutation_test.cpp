// Thousands of damaged copies of TFORM1: each load either succeeds or fails with a
// message of the library's table (possibly wrapped), and nothing leaks.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "fixtures.h"
#include "tests/common/form_mutator.h"

namespace {

// Strips the "%s%s%s の読み込み中のエラー : " wrappings and matches what is left.
bool IsLibraryMessage(std::string message) {
    static const std::regex wrapping("^[\\s\\S]*? の読み込み中のエラー : ");
    static const std::regex known(
        "^(不正なイメージ リスト|ストリームからの読み込みエラー|不正なプロパティの値です|クラス [\\s\\S]* が見つかりません|"
        "コンポーネント名に ''[\\s\\S]*'' は使えません|コンポーネント名 [\\s\\S]* はすでに使われています|"
        "プロパティ [\\s\\S]* が存在しません|不正なプロパティのパスです|プロパティは書き込み禁止です|"
        "日付 [\\s\\S]* は最小値 [\\s\\S]* より前です|日付 [\\s\\S]* は最大値 [\\s\\S]* より後です)$");
    // Wrappings can be nested, so they are removed one at a time from the front until none is
    // left.
    std::smatch m;
    while (std::regex_search(message, m, wrapping)) message = m.suffix();
    return std::regex_match(message, known);
}

TEST(Mutation, DamagedDescriptionsLoadOrFailCleanly) {
    PlatformScope scope;
    scope.platform.fixedNow = 45000.5;
    std::mt19937 rng(20240515);
    const int liveBefore = test_hooks::LiveComponentCount();
    int loaded = 0, failed = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::vector<uint8_t> bytes = Mutate(TForm1Bytes(), rng);
        try {
            ConstructForm(scope, bytes);
            ++loaded;
        } catch (const Exception& e) {
            ++failed;
            EXPECT_TRUE(IsLibraryMessage(e.Message())) << "copy " << i << ": " << e.Message();
        }
        ASSERT_EQ(test_hooks::LiveComponentCount(), liveBefore) << "copy " << i;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
    RecordProperty("loaded", loaded);
    RecordProperty("failed", failed);
}

}  // namespace
