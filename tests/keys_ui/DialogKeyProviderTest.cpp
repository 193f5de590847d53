// The application's key provider, running the real dialog in its modal loop.
#include "keys/ui/DialogKeyProvider.h"

#include "tests/formats/ReferenceCodec.h"
#include "tests/keys_ui/KeyDialogFixture.h"

#include <QTimer>

using keys::FormatKind;

namespace qvxtest {
namespace {

// Runs the real dialog under DialogKeyProvider, using the prompts, library and owner from
// KeyDialogFixture.
class DialogKeyProviderTest : public KeyDialogFixture {
protected:
    // Acts on the modal dialog once its loop runs.
    template <typename Action> void WhenModal(Action action) {
        // A zero-delay single shot fires once an event loop runs, which is the modal loop that
        // GetKey starts, so WhenModal has to be called before GetKey.
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            // A failed assertion here returns only from this lambda, not from the test.
            ASSERT_NE(modal, nullptr);
            action(*modal);
        });
    }
};

TEST_F(DialogKeyProviderTest, GivesTheKeyTypedTwice) {
    keys::DialogKeyProvider provider(prompts, library);
    QWidget* seenParent = nullptr;
    WhenModal([&](QWidget& dialog) {
        seenParent = dialog.parentWidget();
        EXPECT_EQ(TabTitles(dialog), QStringList({"パスワード"}));
        // Both fields get the same text, so the confirmation that GetKey asks for is met.
        QTest::keyClicks(Field(dialog, "1034"), QStringLiteral("pass"));
        QTest::keyClicks(Field(dialog, "1035"), QStringLiteral("pass"));
        PressOk(dialog);
    });
    keys::DocumentKey key;
    ASSERT_TRUE(provider.GetKey(&owner, FormatKind::V1, true, key));
    EXPECT_EQ(seenParent, &owner);
    // The V1 key for "pass" is SHA-256 of its bytes, with no tag and no Mark.
    EXPECT_EQ(reference::KeyBytes(key), reference::Sha256("pass"));
}

TEST_F(DialogKeyProviderTest, CancelLeavesTheKeyAlone) {
    keys::DialogKeyProvider provider(prompts, library);
    WhenModal([](QWidget& dialog) {
        QTest::keyClicks(Field(dialog, "1034"), QStringLiteral("pass"));
        // The button named "2" is the one that cancels.
        QTest::mouseClick(Control<QPushButton>(dialog, "2"), Qt::LeftButton);
    });
    keys::DocumentKey key;
    // A marker byte shows that a cancelled GetKey writes nothing into the key.
    key.Data()[31] = 0xA5;
    EXPECT_FALSE(provider.GetKey(&owner, FormatKind::DX, false, key));
    EXPECT_EQ(key.Data()[31], 0xA5);
}

TEST_F(DialogKeyProviderTest, KindWithoutPagesIsCancelledWithoutAModalLoop) {
    keys::DialogKeyProvider provider(prompts, library);
    keys::DocumentKey key;
    // -1 is no known kind: GetKey returns false and no modal widget is ever shown.
    EXPECT_FALSE(provider.GetKey(&owner, static_cast<FormatKind>(-1), false, key));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace qvxtest
