/*
 * Compares the modify dates of a remote and a local container and, when the remote one is newer,
 * fetches its data and hands it to the local one. Update asks for both dates, OnDates decides
 * whether a second request is needed, and OnData takes the result over. Errors and timeouts of
 * either request end in OnException. State carries the outcome, and both requests are held in one
 * set of connections, so a single Dispose stops a run in whichever phase it is.
 */
#pragma once

#include "economy/core/persistence/DataContainers.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(DownloaderState, None, Downloading, AlreadyUpToDate, SuccessfullyDownloaded, Fail);

namespace DownloadUtils
{
constexpr bool IsSuccessed(DownloaderState state)
{
    // None and Downloading are neither success nor failure, so a false answer here does not mean
    // that IsFailed is true.
    return state == DownloaderState::AlreadyUpToDate || state == DownloaderState::SuccessfullyDownloaded;
}

constexpr bool IsFailed(DownloaderState state)
{
    return state == DownloaderState::Fail;
}
}

/// Copies the remote container's data into the local one when it is newer. The owner watches State, and saves the local
/// container on SuccessfullyDownloaded. Destroying the downloader ends its runs.
template <class T>
class DataDownloader : public virtual Object
{
public:
    /// Whether the download, already in RemoteContainer->Data, may be taken.
    using Predicate = std::function<bool(DataDownloader&)>;

    // Limits the wait for both dates together; BodyTimeout limits the data request that may
    // follow.
    static constexpr double HeaderTimeout = 10.0; // Seconds
    static constexpr double BodyTimeout = 1200.0;

    DataDownloader(Ref<DataContainer<T>> localContainer, Ref<RemoteDataContainer<T>> remoteContainer, Predicate apply = {})
        : LocalContainer(std::move(localContainer)), RemoteContainer(std::move(remoteContainer)), Apply(std::move(apply))
    {
    }

    /// Starts a run and returns at once.
    void Update(ProgressHandler progress = {})
    {
        // Set before subscribing, because a source that answers at once would run the handlers
        // inside Subscribe, and a later Downloading would overwrite their final state.
        State.SetValue(DownloaderState::Downloading);
        _disposables += RemoteContainer->GetModifyDateAsync()
                            .CombineLatest(LocalContainer->GetModifyDateAsync())
                            .First()
                            .Timeout(HeaderTimeout)
                            .Subscribe([this, progress](const auto& dates) { OnDates(dates.first, dates.second, progress); },
                                       [this](const std::exception& error) { OnException(error); });
    }

    /// Drops whatever is pending. State keeps its value.
    void Dispose() { _disposables.Clear(); }

    const Ref<DataContainer<T>> LocalContainer;
    const Ref<RemoteDataContainer<T>> RemoteContainer;
    const Predicate Apply;
    const ObservableValue<DownloaderState> State;

private:
    // Each handler sets State last, because a listener may destroy the downloader.
    void OnDates(DateTime remoteDate, DateTime localDate, const ProgressHandler& progress)
    {
        // Equal dates count as up to date; only a strictly later remote date starts the download.
        if (remoteDate > localDate)
        {
            _disposables += RemoteContainer->GetDataAsync(progress)
                                .First()
                                .Timeout(BodyTimeout)
                                .Subscribe([this](const Ref<T>& data) { OnData(data); },
                                           [this](const std::exception& error) { OnException(error); });
            return;
        }
        if (progress)
            progress(1.0f);
        KestrovLogger::LogFormat("DataDownloader [{}] {}", RemoteContainer->URL, DownloaderState::AlreadyUpToDate);
        State.SetValue(DownloaderState::AlreadyUpToDate);
    }

    void OnException(const std::exception& error)
    {
        KestrovLogger::Exception("DataDownloader [" + RemoteContainer->URL + "] Exception:", error);
        State.SetValue(DownloaderState::Fail);
    }

    void OnData(const Ref<T>& data)
    {
        // Stays false when the predicate throws, so an error there counts as a refusal. Missing
        // data is refused without asking the predicate.
        bool isAccepted = false;
        Guarded([&] { isAccepted = data && (!Apply || Apply(*this)); });
        if (!isAccepted)
            return State.SetValue(DownloaderState::Fail);

        // The date travels with the data, so the next run finds equal dates and downloads nothing.
        LocalContainer->ModifyDate = RemoteContainer->ModifyDate;
        LocalContainer->Data = data;
        if (auto* localBytes = As<IRawBinaryDataContainer>(LocalContainer.Get()))
        {
            const auto* remoteBytes = As<IRawBinaryDataContainer>(RemoteContainer.Get());
            // Cleared when the remote container has no bytes, or the old bytes would stay beside
            // the new data.
            localBytes->BinaryData = remoteBytes ? remoteBytes->BinaryData : std::nullopt;
        }
        KestrovLogger::LogFormat("DataDownloader[{}] {}", RemoteContainer->URL, DownloaderState::SuccessfullyDownloaded);
        State.SetValue(DownloaderState::SuccessfullyDownloaded);
    }

    // Declared last and therefore destroyed first, which ends the subscriptions while the members
    // their handlers use still exist.
    Connections _disposables;
};
}
