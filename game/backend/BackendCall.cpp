/*
 * Builds one HTTP request step by step and sends it as a coroutine. The chained methods only fill
 * in the request and the texts to log. Sending copies the whole call into Run, which waits for the
 * client, parses the body, writes the log lines and hands back the reply.
 */
#include "game/backend/BackendCall.h"

#include "engine/http/HttpClient.h"

std::string BackendReply::Message() const {
    // Reads the body even after a failed request. A body that doesn't convert to the record gives
    // an empty message.
    return AnyRecord<JSONResponse>().value_or(JSONResponse()).message;
}

BackendCall::BackendCall(std::string method, std::string url, const std::vector<std::string>& pathIds)
    : request{.method = std::move(method), .url = std::move(url)} {
    // The first id gets no slash before it, so the given URL must bring its own: "x/" with ids "a"
    // and "b" becomes "x/a/b". Each id is escaped apart from the separators.
    const char* separator = "";
    for (const std::string& id : pathIds)
        request.url += std::exchange(separator, "/") + EscapePathSegment(id);
}

BackendCall& BackendCall::Token(const std::string& token) {
    request.headers.push_back({"Authorization", "Bearer " + token});
    return *this;
}

BackendCall& BackendCall::ServerKey(const std::string& key) {
    if (!key.empty())
        request.headers.push_back({"Tavs-API-Key", key});
    return *this;
}

BackendCall& BackendCall::LogSuccess(std::string_view text) {
    successLine = fmt::format("[Backend] {}", text);
    return *this;
}

BackendCall& BackendCall::LogSuccess(std::string_view character, std::string_view deed) {
    return LogSuccess(fmt::format("Character : {} {} success.", character, deed));
}

BackendCall& BackendCall::LogFailure(std::string operation, std::string action, LogLevel level) {
    // The operation also switches failure logging on: while it is empty, Log writes nothing about
    // a failure, not even the line set by LogBeforeFailure.
    failedOperation = std::move(operation);
    failedAction = std::move(action);
    failureLevel = level;
    return *this;
}

BackendCall& BackendCall::LogMessageOnly() {
    logsMessageOnly = true;
    return *this;
}

BackendCall& BackendCall::LogBeforeFailure(std::string line) {
    lineBeforeFailure = std::move(line);
    return *this;
}

Task<bool> BackendCall::SendForSuccess() const {
    // The call may be gone after the wait.
    const BackendReply reply = co_await Send();
    co_return reply.succeeded;
}

// Takes the call by value so that the coroutine owns it. With a reference, a temporary chain could
// be gone before the response arrives.
Task<BackendReply> BackendCall::Run(BackendCall call) {
    const HttpResponse response = co_await Service<HttpClient>().Send(std::move(call.request));
    // Success comes from the HTTP response alone. A `status` of false inside the body doesn't
    // change it.
    BackendReply reply{response.Succeeded(), JsonValue::Parse(response.body).value_or(JsonValue())};
    call.Log(response, reply);
    co_return reply;
}

void BackendCall::Log(const HttpResponse& response, const BackendReply& reply) const {
    if (reply.succeeded && !successLine.empty())
        WriteLog(LogLevel::Info, successLine);
    if (reply.succeeded || failedOperation.empty())
        return;

    if (!lineBeforeFailure.empty())
        WriteLog(failureLevel, lineBeforeFailure);
    WriteLog(failureLevel,
             fmt::format("[Backend] Error While Sending ({}): {}", failedOperation, response.FailureText()));
    WriteLog(failureLevel, fmt::format("[Backend] Error Log : {}{}", logsMessageOnly ? reply.Message() : response.body,
                                       failedAction));
}
