#include "taxtables/Taxtables.h"

#include "taxtables/Exchange.h"

using kv::taxtables::Country;

extern "C" void BelastRSA(void)
{
    kv::taxtables::answerQuestionFile(Country::SouthAfrica);
}

extern "C" void BelastNAM(void)
{
    kv::taxtables::answerQuestionFile(Country::Namibia);
}

extern "C" void BelastSWAZ(void)
{
    kv::taxtables::answerQuestionFile(Country::Eswatini);
}
