// The test programs' main: like the programs, the main thread holds COM for its whole life, so
// the automation objects' own initialisations nest inside it and the libraries stay loaded.
#include <gtest/gtest.h>

#include "base/com.h"

int main(int argc, char** argv) {
  const brindel::com::ScopedComInit com;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
