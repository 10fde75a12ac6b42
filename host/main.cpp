#include <cstdio>

int main()
{
    std::puts("landovar-host: not ready yet");
    return 0;
}
