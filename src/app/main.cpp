// Brelvox program entry.
#include <cstdio>

int main() {
  std::puts("Brelvox 1.10 (Beta): the main window is not built yet; nothing to show.");
  return 0;
}
