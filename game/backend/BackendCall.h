#pragma once

#include "engine/base/Json.h"
#include "engine/base/Task.h"
#include "engine/http/HttpMessage.h"
#include "game/backend/JSONResponse.h"

/// What came of a request to the backend.
struct BackendReply {
    bool succeeded = false;
    /// Null if there was none, or it was not JSON.
    JsonValue body;

    /// The reply of a request that succeeded.
    template <class Reply>
    std::optional<Reply> Record() const {
        return succeeded ? AnyRecord<Reply>() : std::nullopt;
    }

    /// The reply, even of a request that failed.
    template <class Reply>
    std::optional<Reply> AnyRecord() const {
        return FromJsonValue<Reply>(body);
    }

    /// Empty if the reply has none.
    std::string Message() const;
};

/// One request of `APIController`, put together in a chain together with the lines that it logs.
class BackendCall {
public:
    BackendCall(std::string method, std::string url, const std::vector<std::string>& pathIds = {});

    const std::string& Url() const { return request.url; }

    BackendCall& Token(const std::string& token);
    /// The shared key, by which the backend knows a game server; nothing when it is empty.
    BackendCall& ServerKey(const std::string& key);

    template <HasFields Record>
    BackendCall& Body(const Record& record) {
        request.headers.push_back({"Content-Type", "application/json"});
        return UntypedBody(record);
    }

    /// A body without a "Content-Type" header.
    template <HasFields Record>
    BackendCall& UntypedBody(const Record& record) {
        request.body = ToJson(record);
        return *this;
    }

    BackendCall& LogSuccess(std::string_view text);
    /// The usual line about a character: its id, the deed, then " success.".
    BackendCall& LogSuccess(std::string_view character, std::string_view deed);
    /// Two lines: the operation with the error, then the reply's body with the action.
    BackendCall& LogFailure(std::string operation, std::string action, LogLevel level = LogLevel::Info);
    /// Puts the reply's message in place of its body.
    BackendCall& LogMessageOnly();
    BackendCall& LogBeforeFailure(std::string line);

    /// The task keeps a copy of the call.
    Task<BackendReply> Send() const { return Run(*this); }
    Task<bool> SendForSuccess() const;

private:
    static Task<BackendReply> Run(BackendCall call);
    void Log(const HttpResponse& response, const BackendReply& reply) const;

    HttpRequest request;
    std::string successLine;
    std::string lineBeforeFailure;
    std::string failedOperation;
    std::string failedAction;
    LogLevel failureLevel = LogLevel::Info;
    bool logsMessageOnly = false;
};
