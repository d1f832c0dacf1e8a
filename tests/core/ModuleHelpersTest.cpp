/*
 * Checks three helpers shared across the program. RaiseAppError throws a platform::AppError that
 * carries the code, the generic resource text and the caller's source. NullToDefault swaps in the
 * default only for a null QVariant. CipherText, keyed by CipherKey, enciphers to exactly the
 * password the data folder stores for employee 1001 and deciphers it back.
 */
#include "core/mdlMain.h"
#include "core/modEncryption.h"
#include "platform/AppError.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

namespace {

TEST(ModuleHelpers, RaiseAppErrorAddsTheCodeToTheApplicationBase) {
    try {
        mdlMain::RaiseAppError(5, "clsTerms.Search");
        FAIL() << "no error raised";
    } catch (const platform::AppError& e) {
        // The code is added to the application base, so code 5 gives 0x80040005.
        EXPECT_EQ(e.number(), 0x80040000L + 5);
        EXPECT_EQ(e.description(), "An unknown error has occurred!");
        EXPECT_EQ(e.source(), "clsTerms.Search");
    }
    EXPECT_EQ(mdlMain::GetResourceText(1234), "An unknown error has occurred!");
}

TEST(ModuleHelpers, NullToDefaultReplacesOnlyNull) {
    EXPECT_EQ(mdlMain::NullToDefault(QVariant(), "x"), QVariant("x"));
    EXPECT_EQ(mdlMain::NullToDefault(QString(""), "x"), QVariant(QString("")));
    EXPECT_EQ(mdlMain::NullToDefault(0, "x"), QVariant(0));
}

class CipherTextTest : public support::PharmacyTest {
protected:
    support::TestDataFolder folder;
};

// Passwords enciphered by the program match those the data folder stores.
TEST_F(CipherTextTest, UsesTheDataFolderSeed) {
    const auto stored = folder.query("SELECT Password FROM PASSWORD.tbpasswordmain "
                                     "WHERE EmployeeID = ? AND DepartmentID = ?",
                                     {"1001", "15"});
    ASSERT_EQ(stored.recordCount(), 1);
    const QString key = modEncryption::CipherKey();
    ASSERT_EQ(key.size(), 13);
    EXPECT_EQ(modEncryption::CipherText("E", key, "PHARMA"), stored.text("Password"));
    EXPECT_EQ(modEncryption::CipherText("D", key, stored.text("Password")), "PHARMA");
    // The mode letter is case-sensitive: a lowercase "e" is not a mode and yields an empty string.
    EXPECT_EQ(modEncryption::CipherText("e", key, "PHARMA"), "");
}

} // namespace
