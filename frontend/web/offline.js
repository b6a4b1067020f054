// Keeps the page for play without the network: registers the pages' service
// worker (sw.js) once the page has loaded, and asks it to keep this page's
// files. Where there is no service worker (an older browser, a page served
// neither over https nor from this machine, storage blocked, a private
// window) the page simply works from the network.
"use strict";

(function () {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") {
        return;
    }
    const workers = navigator.serviceWorker;
    window.addEventListener("load", function () {
        workers.register("sw.js").then(function () {
            return workers.ready;
        }).then(function (registration) {
            registration.active.postMessage("keep");
        }).catch(function () {
            // No service worker here: the page works from the network.
        });
    });
})();
