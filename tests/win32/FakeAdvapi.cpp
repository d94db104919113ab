// A library that offers only the first routine the digest service binds, so that the program
// meets a service that loads but lacks a routine.
#define WIN32_LEAN_AND_MEAN  // keeps the system's own declaration of the routine out
#include <windows.h>

extern "C" __declspec(dllexport) BOOL WINAPI
    CryptAcquireContextA(ULONG_PTR* provider, LPCSTR, LPCSTR, DWORD, DWORD) {
    *provider = 1;
    return TRUE;
}
