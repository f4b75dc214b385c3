/*
 * Follows what AppKernel::Kernel() reports while kernels are created, replaced and disposed. That
 * pointer is shared by the whole process, so each test disposes the current kernel at its end; the
 * null check that opens the first test depends on it.
 */
#include <gtest/gtest.h>

#include "core/di/AppKernel.h"

namespace tessera::ditest {

using core::AppKernel;

struct Registered {};

TEST(AppKernelTest, KernelIsSetFromCreateUntilDispose) {
    EXPECT_EQ(AppKernel::Kernel(), nullptr);
    auto kernel = AppKernel::Create();
    EXPECT_EQ(AppKernel::Kernel(), kernel.get());
    Registered registered;
    kernel->Container().Bind<Registered>(&registered, false);
    kernel->Dispose();
    EXPECT_EQ(AppKernel::Kernel(), nullptr);
    // The container is not emptied.
    EXPECT_EQ(kernel->Container().Resolve<Registered>(), &registered);
}

TEST(AppKernelTest, CreateReplacesTheKernelWithAFreshContainer) {
    auto first = AppKernel::Create();
    Registered registered;
    first->Container().Bind<Registered>(&registered, false);
    auto second = AppKernel::Create();
    EXPECT_EQ(AppKernel::Kernel(), second.get());
    EXPECT_NE(&second->Container(), &first->Container());
    // Disposing the replaced kernel leaves the current one in place.
    first->Dispose();
    EXPECT_EQ(AppKernel::Kernel(), second.get());
    second->Dispose();
    EXPECT_EQ(AppKernel::Kernel(), nullptr);
}

}  // namespace tessera::ditest
