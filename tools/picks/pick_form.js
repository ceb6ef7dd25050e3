// The pick form's behaviour: the points of each game, the live check, and the saved text. The
// week's data comes from the page's JSON block; every text goes into the page as text, never as
// markup.
"use strict";
(function () {
  const week = JSON.parse(document.getElementById("week-data").textContent);
  const format = week.format;
  const gameCount = week.games.length;
  const status = document.getElementById("status");
  const saveButton = document.getElementById("save");
  const copyButton = document.getElementById("copy");
  const mailLink = document.getElementById("mail");
  const postedForm = document.getElementById("picks");
  const savedSection = document.getElementById("saved");
  const savedText = document.getElementById("saved-text");
  const tiebreakerInput = document.getElementById("tiebreaker");
  const tiebreakerSection = tiebreakerInput ? tiebreakerInput.closest(".tiebreaker") : null;
  const tiebreakerNote = tiebreakerSection ? tiebreakerSection.querySelector(".note") : null;
  // Once the participant has tried to save, what is still missing is marked where it is missing.
  let tried = false;

  const games = week.games.map(function (game, index) {
    const number = index + 1;
    const item = document.getElementById("game-" + number);
    return {
      number: number,
      teams: game,
      item: item,
      input: document.getElementById("points-" + number),
      note: item.querySelector(".note"),
      radios: Array.prototype.slice.call(item.querySelectorAll("input[type=radio]")),
      // Started: served forms show a game locked from its kickoff, its pick and points fixed.
      locked: item.classList.contains("locked"),
    };
  });

  // The points typed in a game: a whole number, or null.
  function points(game) {
    const text = game.input.value.trim();
    return /^[0-9]{1,2}$/.test(text) ? Number(text) : null;
  }
  function side(game) {
    const chosen = game.radios.find(function (radio) { return radio.checked; });
    return chosen ? Number(chosen.value) : null;
  }
  function teamName(game, team) {
    return game.teams[0] === team ? game.teams[1] : game.teams[3];
  }
  function listed(values) {
    if (values.length < 2) return values.join("");
    return values.slice(0, -1).join(", ") + " and " + values[values.length - 1];
  }

  // What keeps the picks from being saved, game by game and in one sentence.
  function check() {
    const gamesOfValue = {};
    const notes = games.map(function () { return []; });
    const withoutPoints = [];
    games.forEach(function (game, index) {
      const value = points(game);
      const text = game.input.value.trim();
      if (text === "") {
        notes[index].push("Give this game its points.");
        withoutPoints.push(game.number);
      } else if (value === null || value < 1 || value > gameCount) {
        notes[index].push("Points are a whole number from 1 to " + gameCount + ".");
        withoutPoints.push(game.number);
      } else (gamesOfValue[value] = gamesOfValue[value] || []).push(game.number);
    });
    const twice = [];
    const missing = [];
    for (let value = 1; value <= gameCount; value++) {
      const holders = gamesOfValue[value] || [];
      if (holders.length === 0) missing.push(value);
      if (holders.length > 1) {
        twice.push(value + " (games " + listed(holders) + ")");
        holders.forEach(function (number) {
          const others = holders.filter(function (other) { return other !== number; });
          notes[number - 1].push(value + " is also given to " +
            (others.length === 1 ? "game " : "games ") + listed(others) + ".");
        });
      }
    }
    const noSide = games.filter(function (game) { return side(game) === null; })
      .map(function (game) { return game.number; });
    const sentences = [];
    if (noSide.length === gameCount) {
      sentences.push("Choose the winner of each game.");
    } else if (noSide.length > 4) {
      sentences.push(noSide.length + " games have no winner chosen yet.");
    } else if (noSide.length > 0) {
      sentences.push((noSide.length === 1 ? "Game " : "Games ") + listed(noSide) +
        (noSide.length === 1 ? " has" : " have") + " no winner chosen yet.");
    }
    // A game without its points is named; the values it leaves free are said with it, when no
    // value given twice leaves others free too.
    if (withoutPoints.length > 0) {
      const free = missing.length === withoutPoints.length && twice.length === 0;
      sentences.push((withoutPoints.length === 1 ? "Game " : "Games ") + listed(withoutPoints) +
        (withoutPoints.length === 1 ? " has" : " have") + " no points" +
        (free ? " (" + listed(missing) + (missing.length === 1 ? " is" : " are") + " free)." : "."));
    }
    if (twice.length > 0) {
      sentences.push("Used twice: " + listed(twice) + ".");
    }
    if (missing.length > 0 && (twice.length > 0 || withoutPoints.length === 0)) {
      sentences.push(listed(missing) + (missing.length === 1 ? " is" : " are") + " not used.");
    }
    let tiebreaker = null;
    if (tiebreakerInput) {
      const text = tiebreakerInput.value.trim();
      tiebreaker = /^[0-9]{1,3}$/.test(text) ? Number(text) : null;
      const bad = tiebreaker === null && (text !== "" || tried);
      tiebreakerInput.setAttribute("aria-invalid", bad ? "true" : "false");
      tiebreakerSection.classList.toggle("problem", bad);
      tiebreakerNote.textContent = !bad ? "" : text === ""
        ? "Give your guess of the last game's total points."
        : "The guess is a whole number from 0 to 999.";
      if (tiebreaker === null) {
        sentences.push(text === "" ? "The tiebreaker has no guess yet."
          : "The tiebreaker needs a whole number from 0 to 999.");
      }
    }
    games.forEach(function (game, index) {
      const pointsBad = notes[index].length > 0;
      if (tried && side(game) === null) notes[index].unshift("Choose the winner of this game.");
      const bad = notes[index].length > 0;
      game.input.setAttribute("aria-invalid", pointsBad ? "true" : "false");
      game.note.textContent = notes[index].join(" ");
      game.item.classList.toggle("problem", bad);
    });
    return { sentences: sentences, tiebreaker: tiebreaker };
  }

  function show(message, kind) {
    status.textContent = message;
    status.className = kind;
  }

  function refresh() {
    keepDraft();
    const result = check();
    if (result.sentences.length === 0) show("Ready to save.", "good");
    else show(result.sentences.join(" "), "");
    return result;
  }

  // Moves a game one place up (delta 1: one point more) or down in the order of points: it
  // takes the points of the game that holds them, which takes its points in turn.
  function step(game, delta) {
    if (game.locked) {
      show("Game " + game.number + " has started; its pick and points stay as they are.", "");
      return;
    }
    const value = points(game);
    const target = value === null ? (delta > 0 ? 1 : gameCount) : value + delta;
    if (target < 1 || target > gameCount) {
      show("Game " + game.number + " already has the " + (delta > 0 ? "most" : "fewest") +
        " points.", "");
      return;
    }
    const holder = games.find(function (other) { return other !== game && points(other) === target; });
    if (holder && holder.locked) {
      show("Game " + holder.number + " has started and keeps its " + pointsText(target) +
        "; values move only among the games not started.", "");
      return;
    }
    if (holder) holder.input.value = value === null ? "" : String(value);
    game.input.value = String(target);
    const result = refresh();
    if (result.sentences.length === 0) {
      show("Game " + game.number + ": " + pointsText(target) +
        (holder ? "; game " + holder.number + ": " + pointsText(value) + "." : "."), "good");
    }
  }

  function pointsText(value) {
    return value === 1 ? "1 point" : value + " points";
  }

  // The saved text: the format the front end's gather reads.
  function submissionText(tiebreaker) {
    const lines = [format.begin];
    lines.push(format.week + ": " + week.week);
    lines.push(format.participant + ": " + week.participant);
    lines.push(format.token + ": " + week.token);
    lines.push(format.saved + ": " + new Date().toISOString());
    games.forEach(function (game) {
      const value = points(game);
      const team = side(game);
      lines.push(format.game + " " + game.number + ": " + pointsText(value) + " on team " + team +
        ", " + teamName(game, team));
    });
    if (tiebreakerInput) lines.push(format.tiebreaker + ": " + tiebreaker);
    lines.push(format.end);
    return lines.join("\r\n") + "\r\n";
  }

  // The text, or null after saying why the picks cannot be saved yet.
  function readyText(verb) {
    tried = true;
    const result = check();
    if (result.sentences.length > 0) {
      show("Not " + verb + " yet. " + result.sentences.join(" "), "bad");
      const problems = games.map(function (game) { return game.item; });
      if (tiebreakerSection) problems.push(tiebreakerSection);
      const first = problems.find(function (item) { return item.classList.contains("problem"); });
      if (first) first.scrollIntoView({ block: "center" });
      return null;
    }
    const text = submissionText(result.tiebreaker);
    savedText.value = text;
    savedSection.hidden = false;
    return text;
  }

  // Served, the picks are posted to the form's own address; the page that comes back shows what
  // was stored.
  if (postedForm) {
    postedForm.addEventListener("submit", function (event) {
      const result = check();
      if (result.sentences.length > 0) {
        event.preventDefault();
        readyText("saved");
        return;
      }
      show("Saving\u2026", "");
    });
  } else saveButton.addEventListener("click", function () {
    const text = readyText("saved");
    if (text === null) return;
    const url = URL.createObjectURL(new Blob([text], { type: "text/plain;charset=utf-8" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = week.savedFile;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    show("Saved as " + link.download + ". Attach it to a mail" +
      (week.replyTo ? " to " + week.replyTo : "") + ", or press Copy and paste the text.", "good");
  });

  // Send by mail: the participant's mail program opens on a mail to the operator with the text in
  // its body (a mailto: link, made as it is followed), nothing to attach.
  if (mailLink) mailLink.addEventListener("click", function (event) {
    const text = readyText("sent");
    if (text === null) {
      event.preventDefault();
      return;
    }
    const subject = "Picks of " + week.participant + (week.title ? " \u2014 " + week.title : "");
    mailLink.href = "mailto:" + week.replyTo + "?subject=" + encodeURIComponent(subject) +
      "&body=" + encodeURIComponent(text);
    show("Your mail program opens a mail to " + week.replyTo + " with your picks: send it.", "good");
  });

  if (copyButton) copyButton.addEventListener("click", function () {
    const text = readyText("copied");
    if (text === null) return;
    function fallback() {
      savedText.focus();
      savedText.select();
      let copied = false;
      try { copied = document.execCommand("copy"); } catch (error) { copied = false; }
      show(copied ? "Copied. Paste it into a mail." : "Select the text below and copy it into a mail.",
        copied ? "good" : "");
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () {
        show("Copied. Paste it into a mail.", "good");
      }, fallback);
    } else {
      fallback();
    }
  });

  // The draft: each game's winner and points and the tiebreaker as typed so far, kept in this
  // tab's session storage so that a reload keeps them, and never sent anywhere. A served form
  // holds what the service stored instead.
  const draftKey = "scorvane-picks-draft:" + week.week + ":" + week.participant;
  function draftStorage() {
    if (week.served) return null;
    try { return window.sessionStorage; } catch (error) { return null; }
  }
  function keepDraft() {
    const storage = draftStorage();
    if (!storage) return;
    const draft = {
      winners: games.map(side),
      points: games.map(function (game) { return game.input.value; }),
      tiebreaker: tiebreakerInput ? tiebreakerInput.value : null,
    };
    try { storage.setItem(draftKey, JSON.stringify(draft)); } catch (error) { /* full or off */ }
    // The tab's history entry keeps it too: a browser can come back from a reload of a file with
    // the tab's session storage empty, and the entry's state with it.
    try { history.replaceState({ draftKey: draftKey, draft: draft }, ""); } catch (error) { /* off */ }
  }
  function keptDraft(storage) {
    try {
      const stored = storage.getItem(draftKey);
      if (stored !== null) return JSON.parse(stored);
      const entry = history.state;
      return entry && entry.draftKey === draftKey ? entry.draft : null;
    } catch (error) {
      return null;
    }
  }
  // Puts a kept draft back; whether there was one.
  function restoreDraft() {
    const storage = draftStorage();
    const draft = storage ? keptDraft(storage) : null;
    if (!draft || !Array.isArray(draft.winners) || !Array.isArray(draft.points) ||
        draft.winners.length !== gameCount || draft.points.length !== gameCount) return false;
    games.forEach(function (game, index) {
      game.radios.forEach(function (radio) { radio.checked = Number(radio.value) === draft.winners[index]; });
      const typed = draft.points[index];
      if (typeof typed === "string" && typed.length <= 2) game.input.value = typed;
    });
    if (tiebreakerInput && typeof draft.tiebreaker === "string" && draft.tiebreaker.length <= 3) {
      tiebreakerInput.value = draft.tiebreaker;
    }
    return true;
  }

  games.forEach(function (game) {
    game.input.addEventListener("input", refresh);
    game.radios.forEach(function (radio) { radio.addEventListener("change", refresh); });
    game.input.addEventListener("keydown", function (event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === "ArrowUp" || event.key === "+") { event.preventDefault(); step(game, 1); }
      if (event.key === "ArrowDown" || event.key === "-") { event.preventDefault(); step(game, -1); }
    });
    game.item.querySelector("button.up").addEventListener("click", function () { step(game, 1); });
    game.item.querySelector("button.down").addEventListener("click", function () { step(game, -1); });
  });
  if (tiebreakerInput) tiebreakerInput.addEventListener("input", refresh);
  document.documentElement.classList.add("scripted");
  const restored = restoreDraft();
  const result = refresh();
  if (restored) {
    show("Your picks so far are back, as this tab kept them. " +
      (result.sentences.length === 0 ? "Ready to save." : result.sentences.join(" ")), "");
  }
})();
