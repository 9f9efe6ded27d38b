#pragma once
// The source root and the folder tests write into; BX_SOURCE_DIR and BX_TEST_OUTPUT_DIR
// expand to these calls.
const char* BxTestSourceDir();
const char* BxTestOutputDir();
