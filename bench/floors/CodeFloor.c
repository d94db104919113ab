/*
 * Binds EVP_md5 and EVP_Digest from libcrypto.so.3 at run time, then makes the code from leaf 1's
 * EDX and EAX and leaf 3's EDX and ECX. Those four registers become dash-joined hex words with a
 * fixed suffix, the text is hashed with MD5, and six digest bytes are cut out as hex. The bound
 * pointers are shared file state, so CodeFloorBind must succeed before CodeFloor is called.
 */
#include "CodeFloor.h"

#include <cpuid.h>
#include <dlfcn.h>
#include <stdio.h>

/* The two routines, with the signatures of openssl/evp.h (no headers needed at build time). */
typedef const void* (*EvpMd5)(void);
typedef int (*EvpDigest)(const void* data, size_t count, unsigned char* md, unsigned int* size,
                         const void* type, void* engine);

static EvpMd5 evpMd5;
static EvpDigest evpDigest;

int CodeFloorBind(void) {
    void* library;
    /* Once both routines are bound, later calls return at once. */
    if (evpDigest != NULL) return 0;
    library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "code floor: %s\n", dlerror());
        return -1;
    }
    evpMd5 = (EvpMd5)dlsym(library, "EVP_md5");
    evpDigest = (EvpDigest)dlsym(library, "EVP_Digest");
    if (evpMd5 == NULL || evpDigest == NULL) {
        fprintf(stderr, "code floor: libcrypto.so.3 lacks EVP_md5 or EVP_Digest\n");
        return -1;
    }
    return 0;
}

int CodeFloor(char code[CODE_FLOOR_SIZE]) {
    static const char digits[] = "0123456789ABCDEF";
    unsigned a1, b1, c1, d1, a3, b3, c3, d3, size = 0;
    unsigned char md[16];
    char text[42];
    int i;
    __cpuid_count(1, 0, a1, b1, c1, d1);
    __cpuid_count(3, 0, a3, b3, c3, d3);
    (void)b1, (void)c1, (void)a3, (void)b3;
    snprintf(text, sizeof text, "%08X-%08X-%08X-%08X826194", d1, a1, d3, c3);
    /* 41 is the whole text: four eight-digit words, three dashes and six suffix digits. */
    if (evpDigest(text, 41, md, &size, evpMd5(), NULL) != 1 || size != 16) return -1;
    /* Digest bytes 4-6 and 9-11, upper four bits first. */
    for (i = 0; i < 3; ++i) {
        /* For example, md[4]=0xA7 gives code[0]='A' and code[1]='7'; bytes 9-11 fill code[7..12],
           after the dash. */
        code[2 * i] = digits[md[4 + i] >> 4];
        code[2 * i + 1] = digits[md[4 + i] & 15];
        code[7 + 2 * i] = digits[md[9 + i] >> 4];
        code[7 + 2 * i + 1] = digits[md[9 + i] & 15];
    }
    code[6] = '-';
    code[13] = '\0';
    return 0;
}
