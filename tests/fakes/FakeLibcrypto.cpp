// A shared object that offers only the first routines the digest service binds, so that the
// program meets a library that loads but lacks a routine.
#include <cstdlib>

extern "C" {

__attribute__((visibility("default"))) void* EVP_MD_CTX_new() { return std::malloc(1); }

__attribute__((visibility("default"))) void EVP_MD_CTX_free(void* context) { std::free(context); }
}
