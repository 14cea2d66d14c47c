/*
 * Checks that the one window is reachable as the global Form1 and carries its designed title.
 */
#include "form_fixture.h"

namespace vitrolux::testing {
namespace {

TEST_F(FormTest, OneInstanceReachableAsForm1) {
    EXPECT_EQ(Form1, form.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vitrolux sur port parallèle"));
}

}  // namespace
}  // namespace vitrolux::testing
