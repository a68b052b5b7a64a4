// A library that os::Library loads in the tests.
extern "C" __attribute__((visibility("default"))) int kovaldi_test_answer()
{
    return 42;
}
