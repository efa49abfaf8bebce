/*
 * Chains three steps for each service, innermost first: build_prompt writes the request text, the
 * ask function exchanges it for the reply's text, and parse_ai_response reads the names or throws.
 */
#include "names/ai_names.h"

#include "names/ai_answer.h"
#include "names/ai_prompt.h"

namespace km::names {

QStringList call_claude(const QStringList& real_names, const AiService& service)
{
    return parse_ai_response(ask_claude(build_prompt(real_names), service));
}

QStringList call_gemini(const QStringList& real_names, const AiService& service)
{
    return parse_ai_response(ask_gemini(build_prompt(real_names), service));
}

QStringList call_openai_compatible(const QStringList& real_names, const AiService& service)
{
    return parse_ai_response(ask_openai_compatible(build_prompt(real_names), service));
}

}  // namespace km::names
